"""Fixtures for the Python module's tests: the program beside it, and drawings it makes."""
import os
import pathlib
import subprocess

import pytest

import cadhost  # noqa: F401  (fails early when PYTHONPATH does not reach the module)

PROGRAM = os.environ.get("CADHOST_PROGRAM", "")
SOURCE = pathlib.Path(os.environ.get("CADHOST_SOURCE_DIR", pathlib.Path(__file__).parents[2]))


def run_program(*args, cwd=None):
    """Runs the cadhost program and returns its standard output; a failure fails the test."""
    assert PROGRAM, "CADHOST_PROGRAM names the cadhost program"
    done = subprocess.run([PROGRAM, *map(str, args)], cwd=cwd, capture_output=True, text=True)
    assert done.returncode == 0, done.stderr
    return done.stdout


@pytest.fixture(scope="session")
def demo_drawing(tmp_path_factory):
    out = tmp_path_factory.mktemp("demo")
    run_program("demo", "--out", out)
    return out / "demo.cadb"


@pytest.fixture
def drawing():
    with cadhost.new() as d:
        yield d
