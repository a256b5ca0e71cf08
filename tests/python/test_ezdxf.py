"""Drawings made by ezdxf open in Python, and what Python adds reads back in ezdxf."""
import ezdxf

import cadhost


def test_an_ezdxf_drawing_gains_a_pipe_that_ezdxf_reads_back(tmp_path):
    doc = ezdxf.new("R2000")
    doc.layers.add("WALLS", color=5)
    line = doc.modelspace().add_line((0, 0), (100, 0), dxfattribs={"layer": "WALLS", "color": 4})
    doc.saveas(tmp_path / "made.dxf")

    with cadhost.open(str(tmp_path / "made.dxf")) as drawing:
        (only,) = drawing.entities()
        assert (only.type, only.layer, only.color, only.handle) == ("AcDbLine", "WALLS", 4, line.dxf.handle)
        pipe = drawing.add_pipe((0, 0, 0), (100, 0, 0), 2)
        pipe.SectionId = "S-1"
        drawing.save(str(tmp_path / "with-pipe.dxf"))

    back = ezdxf.readfile(tmp_path / "with-pipe.dxf")
    found = {(e.dxftype(), e.dxf.handle) for e in back.modelspace()}
    assert found == {("LINE", line.dxf.handle), ("ZIRUZUVOD", pipe.handle)}
    assert back.layers.get("WALLS").color == 5
