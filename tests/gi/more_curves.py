#!/usr/bin/python3
"""A drawing of wide light polylines, polylines of every form, splines and unbounded lines made by
ezdxf, and a look at what the host wrote.

  more_curves.py make FILE      write the drawing as FILE (R2010)
  more_curves.py show FILE      print, one a line, each entity's type, handle and the geometry
                                ezdxf reads from it (for the tests to compare with hand values)
"""
import sys

import ezdxf

from drawing_values import fmt, num


def make(path):
    doc = ezdxf.new("R2010")
    msp = doc.modelspace()
    wide = msp.add_lwpolyline([(0, 0), (3, 0), (3, 2)], dxfattribs={"color": 1})
    wide.dxf.const_width = 0.4
    msp.add_lwpolyline([(5, 0, 0.2, 0.8, 0), (8, 0, 0.8, 0.1, 1), (8, 2, 0, 0, 0)], format="xyseb",
                       dxfattribs={"color": 5})
    flat = msp.add_polyline2d([(0, 4, 0, 0, 0), (3, 4, 0.3, 0.3, 0.5), (3, 6, 0, 0, 0)], format="xyseb",
                              dxfattribs={"color": 3})
    flat.dxf.elevation = (0, 0, 2)
    msp.add_polyline3d([(5, 4, 0), (6, 5, 1), (7, 4, 2), (8, 5, 0)], close=True, dxfattribs={"color": 6})
    mesh = msp.add_polymesh(size=(3, 3), dxfattribs={"color": 4})
    for m in range(3):
        for n in range(3):
            mesh.set_mesh_vertex((m, n), (10 + m, n, 0.25 * m * n))
    face = msp.add_polyface(dxfattribs={"color": 2})
    face.append_faces([[(10, 4, 0), (11, 4, 0), (11, 5, 0), (10, 5, 0)],
                       [(11, 4, 0), (12, 4, 0), (12, 5, 0), (11, 5, 0)]])
    # The edge the two faces share is hidden in both: it starts at the second corner of the
    # first face and at the fourth of the second.
    records = [v for v in face.vertices if v.is_face_record]
    records[0].dxf.vtx1 = -records[0].dxf.vtx1
    records[1].dxf.vtx3 = -records[1].dxf.vtx3
    msp.add_open_spline([(0, 8), (1, 10), (3, 10), (4, 8), (6, 9)], degree=3, knots=[0, 0, 0, 0, 1, 2, 2, 2, 2],
                        dxfattribs={"color": 1})
    msp.add_rational_spline([(8, 8), (9, 9), (10, 8)], [1, 2, 1], degree=2, dxfattribs={"color": 3})
    msp.add_spline(fit_points=[(12, 8), (13, 10), (14, 9), (15, 10)], dxfattribs={"color": 5})
    msp.add_xline((4, 6), (1, 1), dxfattribs={"color": 8})
    msp.add_ray((14, 1), (1, 0.5), dxfattribs={"color": 1})
    # The handles in drawing order, for the tests to name each entity.
    print(" ".join(e.dxf.handle for e in msp))
    doc.saveas(path)


def show(path):
    doc = ezdxf.readfile(path)
    for e in doc.modelspace():
        t, d = e.dxftype(), e.dxf
        if t == "LWPOLYLINE":
            extra = "w%s " % num(d.const_width) + " ".join(
                "%s %s %s %s" % (fmt(p[:2]), num(p[2]), num(p[3]), num(p[4])) for p in e.get_points("xyseb"))
        elif t == "POLYLINE":
            extra = "%s %d:" % (num(d.elevation.z), len(e.vertices)) + " ".join(
                fmt(v.dxf.location) + (" b" + num(v.dxf.bulge) if v.dxf.get("bulge") else "") for v in e.vertices
                if not v.is_face_record)
        elif t == "SPLINE":
            extra = "cp " + " ".join(fmt(p) for p in e.control_points) + " fit " + " ".join(fmt(p) for p in e.fit_points)
        else:
            extra = fmt(d.start) + " " + fmt(d.unit_vector)
        print(t, d.handle, extra)


if __name__ == "__main__":
    {"make": make, "show": show}[sys.argv[1]](sys.argv[2])
