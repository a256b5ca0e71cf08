#!/usr/bin/python3
"""A drawing whose block holds a 2D polyline, referenced by an insert with an attribute, made by
ezdxf: the two kinds of owned entities (vertices, attributes) in one drawing.

  owned_entities.py make FILE     write the drawing as FILE (R2010); prints the insert's handle
"""
import sys

import ezdxf


def make(path):
    doc = ezdxf.new("R2010")
    block = doc.blocks.new("FRAME", base_point=(0, 0))
    block.add_polyline2d([(0, 0), (2, 0), (2, 1)])
    block.add_attdef("MARK", (0, 2), dxfattribs={"height": 0.5})
    insert = doc.modelspace().add_blockref("FRAME", (10, 0))
    insert.add_auto_attribs({"MARK": "A1"})
    # As other writers do, the attribute names its insert as its owner.
    for attrib in insert.attribs:
        attrib.dxf.owner = insert.dxf.handle
    print(insert.dxf.handle)
    doc.saveas(path)


if __name__ == "__main__":
    {"make": make}[sys.argv[1]](sys.argv[2])
