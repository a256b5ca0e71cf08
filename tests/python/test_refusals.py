"""Refusals raise cadhost.Error with the host's status and leave the drawing as it was."""
import pytest

import cadhost


@pytest.fixture
def pipe(drawing):
    drawing.add_layer("SPRKDAT2", color=3)
    return drawing.add_pipe((0, 0, 0), (120, 0, 0), 2)


@pytest.mark.parametrize("field, value, status", [
    ("TextColor", 300, "eInvalidColorIndex"),
    ("Color", 300, "eInvalidInput"),
    ("Color", -1, "eInvalidInput"),
    ("Layer", "NO SUCH LAYER", "eKeyNotFound"),
    ("HeadsFed", 70000, "eInvalidInput"),
    ("SpFit", "FFFF", "eUnknownHandle"),
])
def test_a_refused_field_raises_and_leaves_the_pipe_unchanged(drawing, pipe, field, value, status):
    before = pipe.fields()
    listing = drawing.listing()
    with pytest.raises(cadhost.Error) as raised:
        setattr(pipe, field, value)
    assert raised.value.status == status
    assert field in str(raised.value) or "FFFF" in str(raised.value)
    assert pipe.fields() == before
    assert drawing.listing() == listing


def test_a_refusal_leaves_nothing_to_undo(drawing, pipe):
    pipe.move((0, 10, 0))
    with pytest.raises(cadhost.Error):
        pipe.TextColor = 300
    drawing.undo()
    assert pipe.StartPoint == (0.0, 0.0, 0.0)


@pytest.mark.parametrize("field, value", [
    ("Diameter", "2"), ("StartPoint", (1, 2, 3, 4)), ("StartPoint", "1,2"), ("AllowSlope", 1),
    ("C_Factor", 1.5), ("SectionId", 7),
])
def test_a_value_of_the_wrong_type_is_a_type_error(pipe, field, value):
    before = pipe.fields()
    with pytest.raises(TypeError):
        setattr(pipe, field, value)
    assert pipe.fields() == before


@pytest.mark.parametrize("operation", [
    lambda d, p: setattr(p, "Diameter", float("nan")),
    lambda d, p: setattr(p, "TextLoc", (0, float("inf"), 0)),
    lambda d, p: d.add_pipe((0, 0, 0), (1, 0, 0), float("nan")),
    lambda d, p: p.scale(float("inf")),
    lambda d, p: d.set_variable("USERR1", float("nan")),
])
def test_infinities_and_nan_are_value_errors(drawing, pipe, operation):
    before = pipe.fields()
    with pytest.raises(ValueError):
        operation(drawing, pipe)
    assert pipe.fields() == before and len(drawing) == 1


def test_a_whole_number_variable_out_of_range_is_refused(drawing):
    with pytest.raises(cadhost.Error) as raised:
        drawing.set_variable("LUNITS", 1e10)
    assert raised.value.status == "eInvalidInput"
    assert drawing.variable("LUNITS") == 2


def test_unknown_and_read_only_fields_are_attribute_errors(pipe):
    with pytest.raises(AttributeError):
        pipe.NoSuchField
    with pytest.raises(AttributeError):
        pipe.NoSuchField = 1
    with pytest.raises(AttributeError):
        pipe.TwinID = None


def test_a_refused_pipe_is_never_added(drawing):
    with pytest.raises(cadhost.Error) as raised:
        drawing.add_pipe((0, 0, 0), (10, 0, 0), 31)
    assert raised.value.status == "eInvalidInput"
    assert len(drawing) == 0
    with pytest.raises(cadhost.Error) as raised:
        drawing.undo()
    assert raised.value.status == "eNothingToUndo"


@pytest.mark.parametrize("operation, status", [
    (lambda p: p.scale(0), "eInvalidInput"),
    (lambda p: p.mirror((1, 1, 0), (1, 1, 5)), "eInvalidInput"),
    (lambda p: p.mirror((1, 1, 0), (1, 1, 0)), "eInvalidInput"),
])
def test_refused_edits_leave_the_pipe_unchanged(drawing, pipe, operation, status):
    before = pipe.fields()
    with pytest.raises(cadhost.Error) as raised:
        operation(pipe)
    assert raised.value.status == status
    assert pipe.fields() == before


def test_file_errors_carry_the_status(tmp_path, drawing):
    with pytest.raises(cadhost.Error) as raised:
        cadhost.open(str(tmp_path / "absent.cadb"))
    assert raised.value.status == "eFileNotFound"
    assert "absent.cadb" in str(raised.value)
    with pytest.raises(cadhost.Error) as raised:
        cadhost.open(str(tmp_path / "drawing.txt"))
    assert raised.value.status == "eInvalidInput"
    with pytest.raises(cadhost.Error) as raised:
        drawing.save(str(tmp_path / "drawing.txt"))
    assert raised.value.status == "eInvalidInput"
    with pytest.raises(cadhost.Error) as raised:
        drawing.render(view="sideways")
    assert raised.value.status == "eInvalidInput"


def test_a_damaged_file_is_refused_and_the_old_file_survives_a_failed_save(tmp_path, drawing):
    drawing.add_pipe((0, 0, 0), (10, 0, 0), 2)
    good = tmp_path / "good.cadb"
    drawing.save(str(good))
    damaged = tmp_path / "damaged.cadb"
    data = bytearray(good.read_bytes())
    data[len(data) // 2] ^= 0xFF
    damaged.write_bytes(bytes(data))
    with pytest.raises(cadhost.Error) as raised:
        cadhost.open(str(damaged))
    assert raised.value.status != ""
    report = cadhost.audit(str(damaged))
    assert not report["loaded"] or report["damaged"] > 0
    assert any(f["kind"] in ("damage", "unreadable") for f in report["findings"])
    with pytest.raises(cadhost.Error):
        drawing.save(str(tmp_path / "no-such-folder" / "x.cadb"))


def test_a_closed_drawing_refuses_its_entities(tmp_path):
    with cadhost.new() as d:
        p = d.add_pipe((0, 0, 0), (10, 0, 0), 2)
    assert d.closed
    with pytest.raises(cadhost.Error) as raised:
        p.Diameter
    assert raised.value.status == "eNoDatabase"
    with pytest.raises(cadhost.Error):
        d.pipes()


@pytest.mark.parametrize("field, value, cause", [("TextColor", "300", "is refused (eInvalidColorIndex)"),
                                                 ("HeadsFed", "70000", "is out of range (-32768 to 32767)")])
def test_the_script_refuses_the_same_values(tmp_path, field, value, cause):
    from conftest import PROGRAM
    import subprocess

    script = tmp_path / "refuse.cadscript"
    script.write_text(f"pipe a 0,0,0 10,0,0 2\nset a {field} {value}\nsave {tmp_path / 'never.cadb'}\n")
    done = subprocess.run([PROGRAM, "run", str(script)], capture_output=True, text=True)
    assert done.returncode == 1
    assert f"refuse.cadscript:2: {field} {value} {cause}" in done.stderr
    assert not (tmp_path / "never.cadb").exists()
