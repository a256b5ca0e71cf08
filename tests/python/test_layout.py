"""A layout built from Python is the layout a script builds: the same DXF, group for group, but for
the names a script keeps with its drawing (and the handles they take)."""
import subprocess
import sys

from conftest import SOURCE, canonical_dxf, run_program

SCRIPT = """var USERR1 1
var USERR2 1
layer SPRKDAT1 color 1
layer SPRKDAT2 color 3
linetype DASHED 12 -6
pipe main 0,0,120 480,0,120 4 main
pipe branch1 120,0,120 120,240,120 1.25 line
pipe branch2 360,0,120 360,-240,120 1 3
set branch1 SpTakeOut 1.5 EpTakeOut 1.25 SectionId "A 1" C_Factor 100
set branch2 TextColor 5 AllowSlope true StrLengthLoc 10,20,30
prop main Owner fire
copy branch1 branch3
move branch3 0,120,0
rotate branch2 30 360,0,120
grip main 1 0,0,12
erase branch2
undo
save {out}
"""


def build_in_python(path):
    import cadhost

    with cadhost.new() as d:
        d.set_variable("USERR1", 1)
        d.set_variable("USERR2", 1)
        d.add_layer("SPRKDAT1", color=1)
        d.add_layer("SPRKDAT2", color=3)
        d.add_linetype("DASHED", [12, -6])
        main = d.add_pipe((0, 0, 120), (480, 0, 120), 4, "main")
        branch1 = d.add_pipe((120, 0, 120), (120, 240, 120), 1.25, "line")
        branch2 = d.add_pipe((360, 0, 120), (360, -240, 120), 1, 3)
        branch1.SpTakeOut = 1.5
        branch1.EpTakeOut = 1.25
        branch1.SectionId = "A 1"
        branch1.C_Factor = 100
        branch2.TextColor = 5
        branch2.AllowSlope = True
        branch2.StrLengthLoc = (10, 20, 30)
        main.props["Owner"] = "fire"
        branch3 = branch1.copy()
        branch3.move((0, 120, 0))
        branch2.rotate(30, (360, 0, 120))
        main.move_grips([1], (0, 0, 12))
        branch2.erase()
        d.undo()
        d.save(str(path))


def test_python_layout_dxf_equals_the_script_layout(tmp_path):
    script = tmp_path / "layout.cadscript"
    script.write_text(SCRIPT.format(out=tmp_path / "script.dxf"))
    run_program("run", script)
    build_in_python(tmp_path / "python.dxf")
    script_dxf = (tmp_path / "script.dxf").read_bytes()
    assert b"ZIRUZUVOD" in script_dxf.upper()
    assert canonical_dxf(tmp_path / "python.dxf") == canonical_dxf(tmp_path / "script.dxf")


def test_the_python_example_makes_what_the_layout_script_makes(tmp_path):
    (tmp_path / "script").mkdir()
    (tmp_path / "python").mkdir()
    run_program("run", SOURCE / "examples" / "layout.cadscript", "--out", tmp_path / "script")
    done = subprocess.run([sys.executable, str(SOURCE / "examples" / "layout.py"), str(tmp_path / "python")],
                          capture_output=True, text=True)
    assert done.returncode == 0, done.stderr
    for side in ("python", "script"):
        run_program("convert", tmp_path / side / "layout.cadb", tmp_path / side / "from-cadb.dxf")
    for name in ("layout.dxf", "from-cadb.dxf"):
        assert canonical_dxf(tmp_path / "python" / name) == canonical_dxf(tmp_path / "script" / name), name
    for name in ("layout-plan.png", "layout-iso.svg"):
        assert (tmp_path / "python" / name).stat().st_size > 0
