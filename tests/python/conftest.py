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


# Groups whose value is a handle: the record's own, pointers and owners, xdata handles.
def _is_handle_code(code):
    return code in (5, 105, 1005) or 320 <= code <= 369 or 390 <= code <= 399 or 480 <= code <= 481


def canonical_dxf(path):
    """A DXF's groups with the program's own names entry (and its application id) taken out and handles numbered by the
    order their records come in, so that two drawings that differ only in handles compare equal."""
    lines = pathlib.Path(path).read_text(encoding="utf-8").splitlines()
    pairs = [(int(lines[i]), lines[i + 1]) for i in range(0, len(lines) - 1, 2)]
    names = {v for (c, k), (c2, v) in zip(pairs, pairs[1:]) if c == 3 and k == "CADHOST_NAMES" and c2 == 350}
    records, current = [], None
    for code, value in pairs:
        if code == 0:
            current = []
            records.append(current)
        if current is None:
            current = []
            records.append(current)
        current.append((code, value))
    dropped = set(names)
    changed = True
    while changed:  # the names entry and what it owns
        changed = False
        for record in records:
            own = next((v for c, v in record if c == 5), None)
            if own and own not in dropped and any(c == 330 and v in dropped for c, v in record):
                dropped.add(own)
                changed = True
    kept = []
    for record in records:
        if next((v for c, v in record if c == 5), None) in dropped or record[:1] == [(0, "APPID")] and (2, "CADHOST") in record:
            continue
        if record[:1] == [(0, "TABLE")]:
            record = [(c, v) for c, v in record if c != 70]  # the count of records
        out, skip = [], False
        for code, value in record:
            if skip:
                skip = False
                continue
            if code == 3 and value == "CADHOST_NAMES":
                skip = True  # and its 350
                continue
            out.append((code, value))
        kept.append(out)
    order = {}
    for record in kept:
        for code, value in record:
            if code in (5, 105) and value not in order:
                order[value] = f"H{len(order)}"
    result = []
    for record in kept:
        for code, value in record:
            if _is_handle_code(code) and value in order:
                value = order[value]
            result.append((code, value))
    # the handle seed follows the objects made
    return [p for i, p in enumerate(result) if not (i > 0 and result[i - 1] == (9, "$HANDSEED"))]
