#!/usr/bin/python3
"""Drawings made by ezdxf of hatches and of how entities look, and a look at what the host wrote.

  hatch_drawing.py hatches FILE     hatches of every boundary kind, solid and patterned (R2010)
  hatch_drawing.py appearance FILE  true colours, linetypes, lineweights, layers off and frozen
  hatch_drawing.py show FILE        one line per hatch: handle, style, then each boundary path
                                    and pattern line as ezdxf reads them (for the tests)
"""
import sys

import ezdxf
from ezdxf.entities.boundary_paths import EdgeType

from drawing_values import fmt, num


def put(entity, handle):
    assert entity.dxf.handle == handle, (entity.dxf.handle, handle)


def hatches(path):
    doc = ezdxf.new("R2010")
    msp = doc.modelspace()
    # The hatches take handles B1 to B6 in this order, so that the tests can name each.
    doc.entitydb.handles.reset("B1")

    # A polyline path with a bulged side, a circle of one arc edge as its hole (an outermost
    # path, which the outer style the pattern comes with keeps), a pattern.
    h = msp.add_hatch(color=1)
    h.paths.add_polyline_path([(0, 0, 0), (8, 0, 0.4), (8, 6, 0), (0, 6, 0)], is_closed=True, flags=1)
    hole = h.paths.add_edge_path(flags=16)
    hole.add_arc((4, 3), 1.5, 0, 360)
    h.set_pattern_fill("ANSI31", color=1, scale=0.1)
    put(h, "B1")

    # Lines and arcs, one of them clockwise (it bulges inwards), filled solid.
    h = msp.add_hatch(color=5)
    edges = h.paths.add_edge_path(flags=1)
    edges.add_line((10, 0), (18, 0))
    edges.add_arc((18, 3), 3, 270, 90)
    edges.add_line((18, 6), (10, 6))
    edges.add_arc((10, 3), 3, 270, 90, ccw=False)
    put(h, "B2")

    # A whole ellipse with a square hole, solid in a true colour.
    h = msp.add_hatch(color=30)
    h.rgb = (200, 100, 20)
    edges = h.paths.add_edge_path(flags=1)
    edges.add_ellipse((25, 3), major_axis=(4, 0), ratio=0.6, start_angle=0, end_angle=360)
    h.paths.add_polyline_path([(24, 2), (26, 2), (26, 4), (24, 4)], is_closed=True, flags=0)
    put(h, "B3")

    # A spline closed by a line, with a dashed pattern.
    h = msp.add_hatch(color=6)
    edges = h.paths.add_edge_path(flags=1)
    edges.add_spline(control_points=[(0, 8), (2, 14), (6, 14), (8, 8)], degree=3,
                     knot_values=[0, 0, 0, 0, 1, 1, 1, 1])
    edges.add_line((8, 8), (0, 8))
    h.set_pattern_fill("ANSI33", color=6, scale=0.1)
    put(h, "B4")

    # Half an ellipse closed by a line, with a pattern of two families.
    h = msp.add_hatch(color=3)
    edges = h.paths.add_edge_path(flags=1)
    edges.add_ellipse((14, 8), major_axis=(4, 0), ratio=0.9, start_angle=0, end_angle=180)
    edges.add_line((10, 8), (18, 8))
    h.set_pattern_fill("NET", color=3, scale=0.15)
    put(h, "B5")

    # Three nested squares in the outer style: only the ring between the outer two is filled.
    h = msp.add_hatch(color=4)
    h.dxf.hatch_style = 1
    for size, flags in ((4, 1), (3, 16), (1.5, 0)):
        h.paths.add_polyline_path([(25 - size, 11 - size), (25 + size, 11 - size), (25 + size, 11 + size),
                                   (25 - size, 11 + size)], is_closed=True, flags=flags)
    put(h, "B6")
    doc.saveas(path)


def appearance(path):
    doc = ezdxf.new("R2010", setup=True)  # with the standard linetypes
    doc.header["$LTSCALE"] = 0.25
    doc.layers.add("TRUECOLOR", color=5).rgb = (0, 160, 80)
    doc.layers.add("HEAVY", color=1, lineweight=100)
    doc.layers.add("DASHES", color=6, linetype="DASHED")
    doc.layers.add("OFF", color=5).off()
    doc.layers.add("FROZEN", color=6).freeze()
    msp = doc.modelspace()
    doc.entitydb.handles.reset("C1")

    def line(start, end, handle, **attributes):
        put(msp.add_lwpolyline([start, end], dxfattribs=attributes), handle)

    # Lines are the host's own entity, light polylines kept as the file gave them: both kinds.
    put(msp.add_line((0, 0), (10, 0), dxfattribs={"color": 30, "true_color": ezdxf.rgb2int((200, 100, 20))}), "C1")
    line((0, 1), (10, 1), "C2", layer="TRUECOLOR")
    put(msp.add_line((0, 2), (10, 2), dxfattribs={"color": 2, "lineweight": 70}), "C3")
    line((0, 3), (10, 3), "C4", layer="HEAVY")
    line((0, 4), (10, 4), "C5", color=5, linetype="DASHED")
    line((0, 5), (10, 5), "C6", color=5, linetype="DASHED", ltscale=2)
    line((0, 6), (10, 6), "C7", layer="DASHES")
    put(msp.add_circle((5, 3), 12, dxfattribs={"layer": "OFF"}), "C8")
    put(msp.add_circle((5, 3), 13, dxfattribs={"layer": "FROZEN"}), "C9")
    put(msp.add_line((0, 7), (10, 7), dxfattribs={"color": 1, "linetype": "DASHED"}), "CA")
    doc.saveas(path)


def edge_text(e):
    if e.type == EdgeType.LINE:
        return "L " + fmt(e.start, e.end)
    if e.type == EdgeType.ARC:
        return "A %s %d" % (fmt(e.center, e.radius, e.start_angle, e.end_angle), e.ccw)
    if e.type == EdgeType.ELLIPSE:
        return "E %s %d" % (fmt(e.center, e.major_axis, e.ratio, e.start_angle, e.end_angle), e.ccw)
    return "S " + fmt(*e.control_points)


def show(path):
    doc = ezdxf.readfile(path)
    for h in doc.modelspace().query("HATCH"):
        parts = [h.dxf.handle, "style %d" % h.dxf.hatch_style]
        for p in h.paths:
            if hasattr(p, "vertices"):
                parts.append("poly %d: %s" % (p.path_type_flags, fmt(*p.vertices)))
            else:
                parts.append("edges %d: %s" % (p.path_type_flags, ", ".join(edge_text(e) for e in p.edges)))
        if h.pattern:
            for line in h.pattern.lines:
                parts.append("line %s" % fmt(line.angle, line.base_point, line.offset, *line.dash_length_items))
        print(" | ".join(parts))


if __name__ == "__main__":
    {"hatches": hatches, "appearance": appearance, "show": show}[sys.argv[1]](sys.argv[2])
