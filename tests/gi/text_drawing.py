#!/usr/bin/python3
"""A drawing of the standard text entities made by ezdxf, and a look at what the host wrote.

  text_drawing.py make FILE      write the drawing as FILE (R2010)
  text_drawing.py formats FILE   write a drawing of formatted multiline texts and a multiline
                                 attribute as FILE (R2018, which multiline attributes need)
  text_drawing.py show FILE      print, one a line, each text's type, handle and what ezdxf
                                 reads of its place (for the tests to compare with hand values)
"""
import sys

import ezdxf
from ezdxf.enums import TextEntityAlignment as Align

from drawing_values import fmt, num


def make(path):
    doc = ezdxf.new("R2010")
    doc.layers.add("RED", color=1)
    doc.layers.add("OFF", color=5).off()
    # Multiline texts take the width factor of their style; one-line texts carry their own.
    doc.styles.new("NARROW", dxfattribs={"font": "DejaVuSans.ttf", "width": 0.8})
    block = doc.blocks.new("LABELLED")
    block.add_attdef("ROOM", (0, 0), dxfattribs={"height": 0.3})
    msp = doc.modelspace()
    # The entities take handles B1 onwards in this order (the insert its end marker BE too), so that the tests can name each.
    doc.entitydb.handles.reset("B1")

    def put(entity, handle):
        assert entity.dxf.handle == handle, (entity.dxf.handle, handle)
        return entity

    def text(content, at, height, align=None, second=None, **attribs):
        t = msp.add_text(content, height=height, dxfattribs=attribs)
        t.set_placement(at, second, align)
        return t

    put(text("Left %%c100 %%p0.5", (1, 1), 0.5, layer="RED"), "B1")
    put(text("Center%%d", (9, 1), 0.5, Align.CENTER, color=3), "B2")
    put(text("Rotated", (1, 3), 0.4, rotation=30, width=0.8, oblique=15), "B3")
    put(text("Aligned", (10, 3), 0.5, Align.ALIGNED, (14, 3), color=5), "B4")
    put(text("Fit to width", (10, 4.5), 0.4, Align.FIT, (14, 4.5), color=6), "B5")
    put(text("%%uMiddle%%u", (6, 6), 0.5, Align.MIDDLE), "B6")
    put(text("Backward", (1, 7), 0.5, text_generation_flag=2, color=1), "B7")
    put(text("Top right", (14, 7), 0.5, Align.TOP_RIGHT, color=3), "B8")
    notes = msp.add_mtext("Notes:\\P{\\H0.7x;\\C1;small} \\Lunderlined\\l words\\~here go on and on to wrap\\P"
                          "\\S1/2; and 45%%d", dxfattribs={"style": "NARROW", "char_height": 0.4, "width": 6})
    notes.set_location((1, 12), attachment_point=1)
    put(notes, "B9")
    turned = msp.add_mtext("Up\\Pwards", dxfattribs={"char_height": 0.5, "color": 5})
    turned.set_location((16, 9), rotation=90, attachment_point=5)
    put(turned, "BA")
    put(msp.add_attdef("TAG1", (8, 9), "default", dxfattribs={"height": 0.5, "color": 4, "prompt": "Which?"}), "BB")
    put(text("Hidden layer", (1, 5), 0.5, layer="OFF"), "BC")
    insert = put(msp.add_blockref("LABELLED", (20, 1)), "BD")
    put(insert.add_attrib("ROOM", "101", (20, 1), dxfattribs={"height": 0.3}), "BF")
    put(insert.add_attrib("SECRET", "x", (20, 2), dxfattribs={"height": 0.3, "flags": 1}), "C0")
    doc.saveas(path)


def formats(path):
    doc = ezdxf.new("R2018")
    block = doc.blocks.new("NOTED")
    block.add_line((0, 0), (3, 0))
    msp = doc.modelspace()
    doc.entitydb.handles.reset("B1")

    def mtext(content, at, height, handle, width=0, attachment=1):
        t = msp.add_mtext(content, dxfattribs={"char_height": height, "width": width})
        t.set_location(at, attachment_point=attachment)
        assert t.dxf.handle == handle, (t.dxf.handle, handle)
        return t

    # Each line shows one family of codes.
    mtext("Plain {\\H2x;Big} {\\H0.25;small} {\\C1;Red} {\\c16711680;Blue} {\\C3;{\\C6;mag}green}\\P"
          "{\\W2;Wide} {\\W0.5x;Narrow} {\\Q30;Leaning} back\\P"
          "\\Lunder\\l \\Oover\\o {\\L\\Oboth}\\P"
          "1\\S3/4; in, \\S+0.1^-0.2; mm, \\S5#8; ft", (1, 12), 0.5, "B1")
    # Worked out by hand in the tests: an underlined A, then a B twice as high.
    mtext("\\LA{\\H2x;B}", (1, 1), 1, "B2")
    # A narrow column: wrapped at its width, the big word on a line of its own.
    mtext("a b {\\H3x;WIDE} c", (14, 3), 0.5, "B3", width=1.5)
    insert = msp.add_blockref("NOTED", (14, 8))
    assert insert.dxf.handle == "B4", insert.dxf.handle
    note = insert.add_attrib("NOTE", "Room", (14, 8), dxfattribs={"height": 0.4, "color": 4})
    lines = msp.add_mtext("Room\\P{\\C1;101}", dxfattribs={"char_height": 0.4})
    lines.set_location((14, 8), attachment_point=1)
    note.embed_mtext(lines)
    assert note.dxf.handle == "B6", note.dxf.handle  # B5 ends the insert's attributes
    # A multiline definition: it still shows its tag, upright.
    definition = msp.add_attdef("NOTE2", (1, 6), "Two", dxfattribs={"height": 0.4})
    template = msp.add_mtext("Two\\Plines", dxfattribs={"char_height": 0.4})
    template.set_location((1, 6), attachment_point=1)
    definition.embed_mtext(template)
    assert definition.dxf.handle == "B8", definition.dxf.handle  # B7 was the text it took in
    # A text of a true colour of its own, with a run of an index: the index wins in its run.
    own = mtext("{\\C1;red} own", (1, 4.5), 0.4, "BA")  # B9 was the text the definition took in
    own.rgb = (0, 128, 0)
    doc.saveas(path)


def entity(path, handle):
    """The lines of one entity as the file has them, from its 0 group to the next."""
    with open(path, "rb") as f:
        lines = f.read().split(b"\n")
    for i in range(0, len(lines) - 3, 2):
        if lines[i].strip() == b"0" and lines[i + 2].strip() == b"5" and lines[i + 3].strip() == handle.encode():
            end = i + 2
            while end < len(lines) - 1 and lines[end].strip() != b"0":
                end += 2
            sys.stdout.buffer.write(b"\n".join(lines[i:end]) + b"\n")
            return
    sys.exit("no entity " + handle)


def show(path):
    doc = ezdxf.readfile(path)
    entities = list(doc.modelspace())
    for e in list(entities):
        if e.dxftype() == "INSERT":
            entities += list(e.attribs)
    for e in entities:
        t, d = e.dxftype(), e.dxf
        if t in ("TEXT", "ATTDEF", "ATTRIB"):
            extra = " ".join([fmt(d.insert), fmt(d.get("align_point", d.insert)), num(d.height), num(d.get("rotation", 0)),
                              num(d.get("width", 1))])
            if getattr(e, "has_embedded_mtext_entity", False):
                m = e.virtual_mtext_entity()
                extra += " | " + " ".join([fmt(m.dxf.insert), num(m.dxf.char_height), num(m.get_rotation())])
        elif t == "MTEXT":
            extra = " ".join([fmt(d.insert), num(d.char_height), num(e.get_rotation()), num(d.get("width", 0))])
        else:
            extra = fmt(d.insert)
        print(t, d.handle, extra)


if __name__ == "__main__":
    {"make": make, "formats": formats, "show": show, "entity": entity}[sys.argv[1]](*sys.argv[2:])
