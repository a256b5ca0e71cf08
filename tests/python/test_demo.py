"""The demo drawing read from Python agrees with what the program says of it."""
import json
import math
import re

import pytest

import cadhost
from conftest import run_program


def program_fields(drawing_path, handles, tmp_path):
    """Every field of the given pipes as the program's script `get` prints them."""
    script = tmp_path / "get.cadscript"
    lines = [f"open {drawing_path}"]
    lines += [f"echo pipe {h}\nget \"#{h}\" " + " ".join(cadhost.PIPE_FIELDS) for h in handles]
    script.write_text("\n".join(lines) + "\n")
    values, current = {}, None
    for line in run_program("run", script).splitlines():
        if line.startswith("pipe "):
            current = values.setdefault(line.split()[1], {})
        elif " = " in line:
            name, _, value = line.partition(" = ")
            current[name] = value
    return values


def as_script_word(value):
    """A Python field value written as the script prints it (%.10g numbers, #handles)."""
    if isinstance(value, bool):
        return "true" if value else "false"
    if isinstance(value, int):
        return str(value)
    if isinstance(value, float):
        return "%.10g" % value
    if isinstance(value, tuple):
        return ",".join("%.10g" % c for c in value)
    if value is None:
        return "-"
    return value


def test_every_field_of_every_demo_pipe_matches_the_program(demo_drawing, tmp_path):
    with cadhost.open(str(demo_drawing)) as d:
        pipes = d.pipes()
        assert len(pipes) > 10
        expected = program_fields(demo_drawing, [p.handle for p in pipes], tmp_path)
        for p in pipes:
            fields = p.fields()
            assert list(fields) == list(cadhost.PIPE_FIELDS)
            for name, value in fields.items():
                word = as_script_word(value)
                if name in ("SpFit", "EpFit", "HydErr", "DefLineId", "TextStyle", "TwinID") and value:
                    word = "#" + value
                assert word == expected[p.handle][name], (p.handle, name)


def test_listings_and_entities_match_the_program_listing(demo_drawing):
    printed = run_program("list", demo_drawing)
    with cadhost.open(str(demo_drawing)) as d:
        assert d.listing().strip() == printed.strip()
        assert "".join(e.listing() for e in d).strip() == printed.strip()
        blocks = re.findall(r"Handle = (\w+)\s+Diameter: ([\d.]+)", printed)
        assert blocks and len(blocks) == len(d.pipes())
        for handle, diameter in blocks:
            pipe = d[handle]
            assert isinstance(pipe, cadhost.Pipe)
            assert pipe.type == "ziruzUvod"
            assert "%.6f" % pipe.Diameter == diameter
            assert pipe.Override == 1 or pipe.Length == pytest.approx(math.dist(pipe.StartPoint, pipe.EndPoint), rel=1e-12)


def test_the_schedule_is_the_programs(demo_drawing):
    with cadhost.open(str(demo_drawing)) as drawing:
        schedule = drawing.schedule()
        pipes = drawing.pipes()
    assert schedule == json.loads(run_program("schedule", demo_drawing, "--format", "json"))
    assert [row["handle"] for row in schedule["pipes"]] == ["#" + p.handle for p in pipes]
    main = next(t for t in schedule["totals"] if t["kind"] == "main")
    # One 4" main, 120 feet long, cut to 119-3 by its take-outs.
    assert (main["size"], main["pieces"], main["order_length_text"]) == ("4", 1, "119-3")
