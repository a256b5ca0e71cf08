#!/usr/bin/python3
"""A drawing of the standard curve entities made by ezdxf, and a look at what the host wrote.

  curve_drawing.py make FILE      write the drawing as FILE (R2010)
  curve_drawing.py show FILE      print, one a line, each entity's type, handle and the geometry
                                  ezdxf reads from it (for the tests to compare with hand values)
"""
import sys

import ezdxf

from drawing_values import fmt, num


def make(path):
    doc = ezdxf.new("R2010")
    doc.layers.add("RED", color=1)
    doc.layers.add("OFF", color=5).off()
    doc.layers.add("FROZEN", color=6).freeze()
    msp = doc.modelspace()
    # The entities take handles A1 to AA in this order, so that the tests can name each.
    doc.entitydb.handles.reset("A1")

    def put(entity, handle):
        assert entity.dxf.handle == handle, (entity.dxf.handle, handle)

    put(msp.add_circle((2, 2), 1.5, dxfattribs={"layer": "RED"}), "A1")
    put(msp.add_arc((7, 2), 1.5, 0, 270, dxfattribs={"color": 3}), "A2")
    ellipse = msp.add_ellipse((12, 2), major_axis=(2, 0), ratio=0.5, start_param=0, end_param=4.71238898038469)
    # True colour with its nearest index beside it; pictures show the index until the host
    # draws true colours.
    ellipse.dxf.color = 30
    ellipse.rgb = (200, 100, 20)
    put(ellipse, "A3")
    put(msp.add_point((1, 6)), "A4")
    put(msp.add_lwpolyline([(3, 5, 0, 0, 0), (6, 5, 0, 0, 1), (6, 7, 0, 0, 0), (3, 7)], format="xyseb",
                           dxfattribs={"color": 5}), "A5")
    put(msp.add_solid([(8, 5), (10, 5), (8, 7), (10, 7)], dxfattribs={"color": 1}), "A6")
    put(msp.add_trace([(11, 5), (12, 5), (11, 7), (12, 7)], dxfattribs={"color": 4}), "A7")
    put(msp.add_3dface([(13, 5, 0), (15, 5, 0), (15, 7, 1), (13, 7, 1)], dxfattribs={"color": 6}), "A8")
    put(msp.add_circle((7, 4), 3, dxfattribs={"layer": "OFF"}), "A9")
    put(msp.add_circle((7, 4), 3.5, dxfattribs={"layer": "FROZEN"}), "AA")
    doc.saveas(path)


def show(path):
    doc = ezdxf.readfile(path)
    for e in doc.modelspace():
        t, d = e.dxftype(), e.dxf
        if t in ("CIRCLE", "ARC"):
            extra = "%s %s" % (fmt(d.center), num(d.radius))
            if t == "ARC":
                extra += " %s %s" % (num(d.start_angle), num(d.end_angle))
        elif t == "ELLIPSE":
            extra = " ".join([fmt(d.center), fmt(d.major_axis), num(d.ratio), num(d.start_param), num(d.end_param)])
        elif t == "POINT":
            extra = fmt(d.location)
        elif t == "LWPOLYLINE":
            extra = " ".join("%s %s" % (fmt(p[:2]), num(p[4])) for p in e.get_points("xyseb"))
        else:
            extra = " ".join(fmt(e.dxf.get(n)) for n in ("vtx0", "vtx1", "vtx2", "vtx3"))
        print(t, d.handle, extra)


if __name__ == "__main__":
    {"make": make, "show": show}[sys.argv[1]](sys.argv[2])
