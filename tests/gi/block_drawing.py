#!/usr/bin/python3
"""Drawings of block references, dimensions and leaders made by ezdxf, and a look at what the host
wrote.

  block_drawing.py make FILE       the drawing as FILE (R2010): nested blocks with an attribute,
                                   an array, a mirrored and scaled reference, dimensions, leaders
  block_drawing.py loops FILE      blocks that contain themselves, directly and through another
  block_drawing.py fan FILE        ten levels of blocks, each holding ten references of the next
  block_drawing.py show FILE       print, one a line, each model-space entity's type, handle and
                                   what ezdxf reads of it (attributes under their reference)
"""
import sys

import ezdxf

from drawing_values import fmt, num


def make(path):
    doc = ezdxf.new("R2010")
    doc.layers.add("RED", color=1)
    doc.layers.add("GREEN", color=3)
    style = doc.dimstyles.new("BIG")
    style.dxf.dimasz = 0.25
    style.dxf.dimscale = 2
    inner = doc.blocks.new("INNER", base_point=(1, 1))
    # ByBlock: the reference's colour, true colour and lineweight
    inner.add_circle((1, 1), 0.5, dxfattribs={"color": 0, "lineweight": -2})
    inner.add_line((0, 0), (2, 2), dxfattribs={"color": 3})
    outer = doc.blocks.new("OUTER")
    outer.add_lwpolyline([(0, 0), (4, 0), (4, 2), (0, 2)], close=True)  # layer 0: the reference's layer
    outer.add_blockref("INNER", (2, 1))
    outer.add_attdef("TAG", (0, -0.5), dxfattribs={"height": 0.3})
    msp = doc.modelspace()
    # The entities take handles from E01 on (attributes, sequence ends and the dimensions' blocks
    # between them), so that the tests can name each.
    doc.entitydb.handles.reset("E01")

    def put(entity, handle):
        assert entity.dxf.handle == handle, (entity.dxf.handle, handle)
        return entity

    ref = put(msp.add_blockref("OUTER", (0, 0), dxfattribs={"layer": "RED", "xscale": 2, "rotation": 30}), "E01")
    ref.add_attrib("TAG", "V1", (0, -1), dxfattribs={"height": 0.3})  # E03; E02 ends the sequence
    grid = put(msp.add_blockref("INNER", (12, 0), dxfattribs={"color": 5, "true_color": 0x0000FF,
                                                              "lineweight": 25}), "E04")
    grid.grid(size=(2, 3), spacing=(1.5, 2.5))  # two rows 1.5 apart, three columns 2.5 apart
    put(msp.add_blockref("INNER", (22, 4), dxfattribs={"xscale": -1.5, "yscale": 1.5, "layer": "GREEN"}), "E06")
    dim = msp.add_linear_dim(base=(0, 8), p1=(0, 6), p2=(4, 6), text="L <>")
    dim.render()
    put(dim.dimension, "E08")
    quiet = msp.add_linear_dim(base=(18, 8), p1=(18, 6), p2=(21, 6), text=" ")  # no text in its block
    quiet.render()
    put(quiet.dimension, "E1B")
    put(msp.add_leader([(10, 8), (14, 8), (14, 10)], dimstyle="BIG"), "E29")
    put(msp.add_leader([(3, 12), (9, 14)]), "E2A")  # the standard style: an arrow 2.5 long
    doc.saveas(path)


def loops(path):
    doc = ezdxf.new("R2010")
    loop = doc.blocks.new("LOOP")
    loop.add_circle((0, 0), 1)
    loop.add_blockref("LOOP", (3, 0))
    a = doc.blocks.new("A")
    a.add_circle((0, 0), 2)
    a.add_blockref("B", (5, 0))
    b = doc.blocks.new("B")
    b.add_line((0, 0), (1, 1))
    b.add_blockref("A", (0, 5))
    msp = doc.modelspace()
    msp.add_blockref("LOOP", (0, 0))
    msp.add_blockref("A", (20, 0))
    doc.saveas(path)


def fan(path):
    doc = ezdxf.new("R2010")
    for level in range(10):
        block = doc.blocks.new("L%d" % level)
        block.add_line((0, 0), (1, 0))
        for k in range(10):
            if level < 9:
                block.add_blockref("L%d" % (level + 1), (k, 1))
    doc.modelspace().add_blockref("L0", (0, 0))
    doc.saveas(path)


def show(path):
    doc = ezdxf.readfile(path)
    for e in doc.modelspace():
        t, d = e.dxftype(), e.dxf
        if t == "INSERT":
            extra = "%s %s %s %s %s %s" % (d.name, fmt(d.insert), num(d.xscale), num(d.yscale), num(d.zscale),
                                           num(d.rotation))
            if d.column_count > 1 or d.row_count > 1:
                extra += " %d %d %s %s" % (d.column_count, d.row_count, num(d.column_spacing), num(d.row_spacing))
            print(t, d.handle, extra)
            for a in e.attribs:
                print("  ATTRIB", a.dxf.handle, a.dxf.tag, a.dxf.text, fmt(a.dxf.insert))
            continue
        if t == "DIMENSION":
            extra = " ".join([d.geometry, fmt(d.defpoint), fmt(d.defpoint2), fmt(d.defpoint3)])
        elif t == "LEADER":
            extra = " ".join(fmt(v) for v in e.vertices)
        else:
            extra = ""
        print(t, d.handle, extra)


if __name__ == "__main__":
    {"make": make, "loops": loops, "fan": fan, "show": show}[sys.argv[1]](sys.argv[2])
