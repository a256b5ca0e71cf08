"""Pipes, edits, undo, variables, settings, pictures and audits from Python."""
import math
import os
import re
import threading

import pytest

import cadhost


def test_a_new_pipe_is_set_up_as_the_script_sets_it_up(drawing):
    drawing.add_layer("SPRKDAT1", color=1)
    p = drawing.add_pipe((0, 0, 120), (480, 0, 120), 4, "main")
    assert (p.type, p.Line_Main, p.Diameter) == ("ziruzUvod", 1, 4.0)
    assert p.MidPoint == (240.0, 0.0, 120.0)
    assert p.Length == 480.0
    assert p.StrDiam.strip() and p.StrLength.strip()
    assert p.layer == drawing[p.handle].layer


def test_setting_an_end_updates_the_derived_fields(drawing):
    p = drawing.add_pipe((0, 0, 0), (100, 0, 0), 2)
    old_length_text = p.StrLength
    p.EndPoint = (30, 40)
    assert p.EndPoint == (30.0, 40.0, 0.0)
    assert p.MidPoint == (15.0, 20.0, 0.0)
    assert p.Length == pytest.approx(50.0)
    assert p.StrLength != old_length_text
    p.SpTakeOut = 1.5
    p.EpTakeOut = 2.5
    assert p.CutLength == pytest.approx(46.0)


def test_values_keep_their_full_precision(drawing):
    p = drawing.add_pipe((0, 0, 0), (1, 0, 0), 2)
    p.IPValue = 0.1 + 0.2
    p.TextLoc = (1 / 3, 2 / 3, math.pi)
    assert p.IPValue == 0.1 + 0.2
    assert p.TextLoc == (1 / 3, 2 / 3, math.pi)


def test_extra_properties_are_a_mapping(drawing):
    p = drawing.add_pipe((0, 0, 0), (10, 0, 0), 2)
    assert "OWNER" not in p.props
    assert p.props.get("Owner", "nobody") == "nobody"
    with pytest.raises(KeyError):
        p.props["Owner"]
    p.props["Owner"] = "fire"
    p.props["Zone"] = "3"
    assert (p.props["owner"], p.props["ZONE"]) == ("fire", "3")
    assert "fire" in p.AdditionalCalcReference and "3" in p.AdditionalCalcReference


def test_copy_erase_transforms_and_undo(drawing):
    p = drawing.add_pipe((0, 0, 0), (10, 0, 0), 2)
    c = p.copy()
    assert isinstance(c, cadhost.Pipe) and c.handle != p.handle
    assert c.fields()["StartPoint"] == p.StartPoint
    c.move((0, 5, 0))
    assert c.StartPoint == (0.0, 5.0, 0.0)
    c.rotate(90, (0, 5, 0))
    assert c.EndPoint == pytest.approx((0.0, 15.0, 0.0))
    c.scale(2, (0, 5, 0))
    assert math.dist(c.StartPoint, c.EndPoint) == pytest.approx(20.0)
    c.mirror((-1, 0, 0), (1, 0, 0))
    assert c.EndPoint == pytest.approx((0.0, -25.0, 0.0))
    assert len(p.grips()) >= 2
    c.erase()
    assert c.erased and len(drawing.pipes()) == 1
    drawing.undo()
    assert not c.erased
    drawing.undo(4)
    assert c.StartPoint == (0.0, 0.0, 0.0) and c.EndPoint == (10.0, 0.0, 0.0)
    drawing.undo()
    assert c.erased and [x.handle for x in drawing.pipes()] == [p.handle]


def test_entities_have_type_handle_layer_and_colour(drawing):
    drawing.add_layer("SPRKDAT2", color=3)
    p = drawing.add_pipe((0, 0, 0), (10, 0, 0), 2)
    p.Color = 5
    (only,) = list(drawing)
    assert only == p and hash(only) == hash(p)
    assert (only.type, only.color) == ("ziruzUvod", 5)
    assert drawing.get("FFFFF") is None
    with pytest.raises(KeyError):
        drawing["FFFFF"]
    assert set(dir(p)) >= set(cadhost.PIPE_FIELDS)


def test_variables_and_units(drawing, tmp_path):
    assert drawing.units == "imperial"
    drawing.set_variable("USERR2", 2.5)
    drawing.set_variable("luprec", 3)
    path = tmp_path / "vars.cadb"
    drawing.save(str(path))
    with cadhost.open(str(path)) as again:
        assert again.variable("USERR2") == 2.5
        assert again.variable("LUPREC") == 3
        assert again.file_name == str(path)
    with pytest.raises(KeyError):
        drawing.variable("NOSUCH")
    with cadhost.new(units="metric") as metric:
        assert metric.units == "metric" and metric.variable("USERR1") == 25.4
    with pytest.raises(ValueError):
        cadhost.new(units="cubits")


def test_the_settings_entry_round_trips(drawing):
    assert drawing.settings == []
    drawing.settings = ["1", "0", "1"]
    assert drawing.settings == ["1", "0", "1"]
    drawing.undo()
    assert drawing.settings == []


def test_render_gives_png_bytes_and_files(drawing, tmp_path):
    drawing.add_pipe((0, 0, 0), (100, 0, 0), 2)
    png = drawing.render(width=200, height=100)
    assert png[:8] == b"\x89PNG\r\n\x1a\n"
    assert int.from_bytes(png[16:20], "big") == 200 and int.from_bytes(png[20:24], "big") == 100
    assert drawing._repr_png_()[:4] == b"\x89PNG"
    drawing.render(str(tmp_path / "iso.svg"), view="iso")
    assert (tmp_path / "iso.svg").read_text().lstrip().startswith("<")


def test_audit_reports_as_data(demo_drawing):
    report = cadhost.audit(str(demo_drawing))
    assert report["loaded"] and report["format"] == "drawing file"
    assert report["entities"] > 10 and report["damaged"] == 0
    assert all(f["kind"] == "proxy" for f in report["findings"])


def test_drawings_switch_and_threads_take_turns(tmp_path):
    a, b = cadhost.new(), cadhost.new(units="metric")
    pa = a.add_pipe((0, 0, 0), (10, 0, 0), 2)
    pb = b.add_pipe((0, 0, 0), (10, 0, 0), 2)
    errors = []

    def work(d, name):
        try:
            for i in range(20):
                d.add_pipe((i, 0, 0), (i, 10, 0), 1)
                d.save(str(tmp_path / f"{name}.cadb"))
                with cadhost.new() as scratch:  # made and closed while the other thread saves
                    scratch.add_pipe((0, 0, 0), (1, 0, 0), 1)
        except Exception as e:  # noqa: BLE001  (reported below)
            errors.append(e)

    threads = [threading.Thread(target=work, args=(d, n)) for d, n in ((a, "a"), (b, "b"))]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    assert not errors
    assert len(a.pipes()) == len(b.pipes()) == 21
    assert pa.StrDiam != pb.StrDiam
    a.close()
    b.close()


def test_other_threads_run_while_a_drawing_renders_and_saves(drawing, tmp_path):
    """The files are written through temporaries beside them: a thread that sees one ran while
    the host was writing, which it cannot while the GIL is held."""
    for i in range(3000):
        drawing.add_pipe((i, 0, 0), (i, 100, 50), 1 + i % 4)
    seen, stop = set(), threading.Event()

    def watch():
        while not stop.is_set():
            seen.update(re.sub(r"\.(tmp|partial).*", "", n) for n in os.listdir(tmp_path)
                        if ".tmp" in n or ".partial" in n)

    thread = threading.Thread(target=watch)
    thread.start()
    try:
        drawing.render(str(tmp_path / "big.svg"), view="iso")
        drawing.save(str(tmp_path / "big.dxf"))
    finally:
        stop.set()
        thread.join()
    assert seen == {"big.svg", "big.dxf"}
