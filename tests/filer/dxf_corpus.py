#!/usr/bin/python3
"""Drawings of every DXF version made by ezdxf, and their comparison after a trip through the host.

  dxf_corpus.py make DIR          write the corpus into DIR and print the file names, one a line
  dxf_corpus.py make-r12 FILE     write an R12 drawing as FILE
  dxf_corpus.py compare-r12 A B   an R12 original A and the host's B: every entity of A (model
                                  space, paper space, blocks) is in B under its handle, of its
                                  type, with the same attributes apart from its owner; ezdxf
                                  repairs nothing in B
  dxf_corpus.py compare A B       compare B (written by the host) with A (the original): every
                                  header variable in order, every table record, object and entity
                                  with its groups and handle; every reference in B resolves; ezdxf
                                  repairs and creates nothing. Prints each difference; exit 1 if any.
"""
import math
import os
import sys

import ezdxf
import ezdxf.math
import ezdxf.render.mleader
from ezdxf.lldxf.tagwriter import TagCollector

# Texts in every drawing: an R2000 or R2004 file holds them in its code page.
TEXTS = ['pipe 1\u00bd" at 90\u00b0', "\u00f8 25 riser", "plain"]


def build(version):
    doc = ezdxf.new(version, setup=True)
    later = version not in ("R12",)
    doc.header["$INSUNITS"] = 4
    doc.header["$LTSCALE"] = 2.5
    doc.header["$MEASUREMENT"] = 1
    doc.header["$TEXTSIZE"] = 0.35
    doc.header["$USERR1"] = 1.25
    doc.header["$LUNITS"] = 2
    doc.header["$LUPREC"] = 3

    walls = doc.layers.add("WALLS", color=1, linetype="DASHED")
    doc.layers.add("GRID", color=3).off()
    doc.layers.add("DOORS", color=5)
    if later:
        walls.dxf.lineweight = 50
        walls.dxf.plot = 0
        if version != "R2000":
            walls.rgb = (200, 100, 20)
    doc.header["$CLAYER"] = "WALLS"
    doc.styles.add("NOTES", font="romans.shx").dxf.width = 0.8
    doc.views.new("FRONT", dxfattribs={"height": 40.0, "width": 60.0, "center": (10, 20)})
    doc.ucs.new("TILTED", dxfattribs={"origin": (5, 5, 0), "xaxis": (1, 1, 0), "yaxis": (-1, 1, 0)})
    doc.appids.new("UNUSED_APP")
    doc.appids.new("SPRINKLER")
    doc.dimstyles.new("ARCH", dxfattribs={"dimtxt": 0.2, "dimasz": 0.15})
    doc.viewports.new("SECOND", dxfattribs={"center": (3, 4), "height": 12.0})

    door = doc.blocks.new("DOOR", base_point=(1, 2))
    door.add_line((0, 0), (0, 3), dxfattribs={"layer": "DOORS"})
    door.add_arc((0, 0), 3, 0, 90)
    door.add_attdef("TAG", (0, 1), dxfattribs={"height": 0.2})
    frame = doc.blocks.new("FRAME")
    frame.add_blockref("DOOR", (0, 0))

    msp = doc.modelspace()
    line = msp.add_line((0, 0), (10, 5), dxfattribs={"layer": "WALLS", "color": 3})
    circle = msp.add_circle((3, 4), 2.5)
    line.set_xdata("SPRINKLER", [(1000, "riser"), (1040, 1.5), (1070, 7), (1005, circle.dxf.handle)])
    msp.add_arc((1, 1), 2, 30, 120)
    msp.add_point((7, 7))
    msp.add_solid([(0, 0), (1, 0), (0, 1), (1, 1)])
    msp.add_3dface([(0, 0, 0), (1, 0, 0), (1, 1, 1), (0, 1, 0)])
    for i, text in enumerate(TEXTS):
        msp.add_text(text, dxfattribs={"height": 0.25, "insert": (0, 10 + i), "style": "NOTES"})
    msp.add_polyline2d([(0, 0), (5, 0), (5, 5)], dxfattribs={"layer": "GRID"})
    msp.add_polyline3d([(0, 0, 0), (1, 2, 3), (4, 5, 6)])
    ref = msp.add_blockref("DOOR", (20, 20), dxfattribs={"rotation": 30})
    ref.add_attrib("TAG", "D1", (20, 21))
    msp.add_blockref("FRAME", (30, 30))
    dim = msp.add_linear_dim(base=(0, -2), p1=(0, 0), p2=(10, 0), dimstyle="ARCH")
    dim.render()
    if later:
        msp.add_lwpolyline([(0, 0, 0.5), (3, 0), (3, 3)], dxfattribs={"const_width": 0.1})
        msp.add_ellipse((0, 0), major_axis=(4, 1), ratio=0.5)
        msp.add_spline([(0, 0), (2, 3), (5, 1), (8, 4)])
        msp.add_mtext("two\\Plines \u00b0", dxfattribs={"char_height": 0.3, "insert": (0, 20)})
        hatch = msp.add_hatch(color=2)
        hatch.paths.add_polyline_path([(0, 0), (4, 0), (4, 4), (0, 4)], is_closed=True)
        msp.add_xline((0, 0), (1, 1))
        msp.add_ray((0, 0), (1, 0))
        msp.add_leader([(0, 0), (2, 2), (4, 2)])
        # An extension dictionary with a record of the application's own data.
        xdict = circle.new_extension_dict()
        record = xdict.add_xrecord("SPRINKLER_DATA")
        record.reset([(1, "k-factor"), (40, 5.6), (90, 3)])
        # Objects of the root: a dictionary of its own with a record, a multileader style, a
        # material.
        mine = doc.rootdict.add_new_dict("SPRINKLER_DICT")
        mine.add_xrecord("SETTINGS").reset([(1, "design"), (70, 2)])
        style = doc.mleader_styles.new("SPRINKLER_ML")
        style.dxf.char_height = 0.4
        mleader = msp.add_multileader_mtext("SPRINKLER_ML")
        mleader.set_content("head")
        mleader.add_leader_line(ezdxf.render.mleader.ConnectionSide.left, [(-3, -3)])
        mleader.build(insert=ezdxf.math.Vec2(5, 5))
        if version not in ("R2000", "R2004"):
            material = doc.materials.new("STEEL")
            circle.dxf.material_handle = material.dxf.handle
        # A second paper-space layout with a viewport onto the plan.
        sheet = doc.layouts.new("Sheet2")
        sheet.add_viewport(center=(100, 100), size=(150, 100), view_center_point=(5, 5), view_height=30)
        doc.layouts.get("Layout1").add_line((0, 0), (50, 50))
    return doc


def make(folder):
    corpus = [("r2000", "R2000", "asc"), ("r2004", "R2004", "asc"), ("r2010", "R2010", "asc"),
              ("r2018", "R2018", "asc"), ("r2000-binary", "R2000", "bin"), ("r2018-binary", "R2018", "bin")]
    for name, version, fmt in corpus:
        path = os.path.join(folder, name + ".dxf")
        build(version).saveas(path, fmt=fmt)
        print(path)
    return 0


# Variables that say what the file is rather than what the drawing is: the host writes AC1032 in
# UTF-8.
FILE_VARIABLES = {"$ACADVER", "$ACADMAINTVER", "$DWGCODEPAGE"}


def tags_of(entity):
    collector = TagCollector(dxfversion="AC1032")
    entity.export_dxf(collector)
    return [(t.code, round_value(t.value)) for t in collector.tags]


def round_value(value):
    if isinstance(value, float):
        return float("%.12g" % value)
    if isinstance(value, tuple):
        return tuple(round_value(v) for v in value)
    return value


def same(a, b):
    return a == b or (isinstance(a, float) and isinstance(b, float) and math.isclose(a, b, rel_tol=1e-12))


def compare(original, written):
    problems = []
    a = ezdxf.readfile(original)
    b = ezdxf.readfile(written)
    av = [v for v in a.header.varnames() if v not in FILE_VARIABLES]
    bv = [v for v in b.header.varnames() if v not in FILE_VARIABLES]
    if av != bv:
        missing = [v for v in av if v not in bv]
        extra = [v for v in bv if v not in av]
        problems.append("header variables differ: missing %s, extra %s%s" % (
            missing[:10], extra[:10], "" if missing or extra else " (order)"))
    for name in av:
        if name in bv and not name.startswith("$TD") and not same(a.header[name], b.header[name]):
            problems.append("header %s: %r != %r" % (name, a.header[name], b.header[name]))

    for handle, entity in a.entitydb.items():
        other = b.entitydb.get(handle)
        if other is None:
            problems.append("%s %s is missing" % (entity.dxftype(), handle))
            continue
        if other.dxftype() != entity.dxftype():
            problems.append("%s: %s became %s" % (handle, entity.dxftype(), other.dxftype()))
            continue
        ta, tb = tags_of(entity), tags_of(other)
        if ta != tb:
            diff = [(x, y) for x, y in zip(ta, tb) if x != y][:3]
            problems.append("%s %s: groups differ (%d and %d groups) %s" % (
                entity.dxftype(), handle, len(ta), len(tb), diff or "(lengths)"))
    for handle, entity in b.entitydb.items():
        if handle not in a.entitydb:
            problems.append("%s %s was created" % (entity.dxftype(), handle))

    return report(problems, b)


def report(problems, written):
    """Prints what differs and what ezdxf's audit finds in the written document; 1 when anything."""
    auditor = written.audit()
    problems += ["audit error: %s" % entry.message for entry in auditor.errors]
    problems += ["audit fix: %s" % entry.message for entry in auditor.fixes]
    for p in problems:
        print(p)
    return 1 if problems else 0


def entities_of(doc):
    for layout in [doc.modelspace()] + [b for b in doc.blocks]:
        for e in layout:
            yield e
            if e.dxftype() == "INSERT":
                yield from e.attribs
            if e.dxftype() == "POLYLINE":
                yield from e.vertices


def plain(value):
    """Vectors as tuples, numbers rounded, so that values compare as values."""
    if hasattr(value, "xyz"):
        return tuple(round_value(float(c)) for c in value.xyz)
    return round_value(value)


def compare_r12(original, written):
    problems = []
    a = ezdxf.readfile(original)
    b = ezdxf.readfile(written)
    for entity in entities_of(a):
        other = b.entitydb.get(entity.dxf.handle)
        if other is None or other.dxftype() != entity.dxftype():
            problems.append("%s %s is missing" % (entity.dxftype(), entity.dxf.handle))
            continue
        ta = {k: plain(v) for k, v in entity.dxf.all_existing_dxf_attribs().items() if k != "owner"}
        tb = {k: plain(v) for k, v in other.dxf.all_existing_dxf_attribs().items() if k != "owner"}
        if ta != tb:
            diff = {k: (ta.get(k), tb.get(k)) for k in set(ta) | set(tb) if ta.get(k) != tb.get(k)}
            problems.append("%s %s differs: %s" % (entity.dxftype(), entity.dxf.handle, diff))
        xa = [(app, list(entity.get_xdata(app))) for app in sorted(entity.xdata.data)] if entity.xdata else []
        xb = [(app, list(other.get_xdata(app))) for app in sorted(other.xdata.data)] if other.xdata else []
        if xa != xb:
            problems.append("%s %s: extended data differ" % (entity.dxftype(), entity.dxf.handle))
    return report(problems, b)


def main(argv):
    if len(argv) == 3 and argv[1] == "make-r12":
        build("R12").saveas(argv[2])
        print(argv[2])
        return 0
    if len(argv) == 4 and argv[1] == "compare-r12":
        return compare_r12(argv[2], argv[3])
    if len(argv) == 3 and argv[1] == "make":
        return make(argv[2])
    if len(argv) == 4 and argv[1] == "compare":
        return compare(argv[2], argv[3])
    print(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
