#!/usr/bin/python3
"""Checks of a plain export against the drawing it came from, with Debian's ezdxf.

  plain_export.py check EXPORT ORIGINAL   the export holds no custom entity or class and says
                                          what it is; every other entity of ORIGINAL is in it
                                          unchanged; the circles and arcs of the pipes' proxy
                                          graphics, and their layers and colours, are the
                                          export's new entities; each pipe's labels are TEXTs at
                                          the heights the pipe gives them
  plain_export.py unlabel EXPORT OUT      EXPORT without the pipes' label texts, as OUT
  plain_export.py inks PPM                pixel counts of a picture: blue, green and dark, and
                                          how wide and high the blue ones lie
Prints each problem found; exit status 1 when there is one.
"""
import collections
import logging
import sys

import ezdxf
from ezdxf.proxygraphic import ProxyGraphic

STANDARD = {"LINE", "POINT", "LWPOLYLINE", "POLYLINE", "CIRCLE", "ARC", "TEXT", "3DFACE", "INSERT"}
LABEL_LAYERS = ("SPRKDATA", "SPRKDATB")
problems = []
logging.disable(logging.WARNING)  # ezdxf's notes on shells it decodes


def r(v):
    return tuple(round(c, 4) + 0.0 for c in v) if isinstance(v, tuple) or hasattr(v, "x") else round(v, 4) + 0.0


def shape(e):
    """What a circle or arc is: layer, colour, centre, radius (and angles)."""
    d = e.dxf
    key = (e.dxftype(), d.layer, d.color, r(tuple(d.center)), r(d.radius), r(tuple(d.extrusion)))
    if e.dxftype() == "ARC":
        key += (r(d.start_angle % 360), r(d.end_angle % 360))
    return key


def check(export_path, original_path):
    export, original = ezdxf.readfile(export_path), ezdxf.readfile(original_path)
    msp = export.modelspace()
    types = collections.Counter(e.dxftype() for e in msp)
    if set(types) - STANDARD:
        problems.append("entities of other types: %s" % sorted(set(types) - STANDARD))
    if any(c.dxf.name == "ZIRUZUVOD" for c in export.classes):
        problems.append("the pipe's class is still listed")
    if ("CADHOST_EXPORT", "plan") not in list(export.header.custom_vars):
        problems.append("not marked: %s" % list(export.header.custom_vars))

    pipes = [e for e in original.modelspace() if e.dxftype() == "ZIRUZUVOD"]
    others = [e for e in original.modelspace() if e.dxftype() != "ZIRUZUVOD"]
    if not pipes or not others:
        problems.append("the original has %d pipes and %d other entities" % (len(pipes), len(others)))
    by_handle = {e.dxf.handle: e for e in msp}
    for e in others:
        kept = by_handle.get(e.dxf.handle)
        if kept is None or kept.dxftype() != e.dxftype() or \
                kept.dxf.all_existing_dxf_attribs() != e.dxf.all_existing_dxf_attribs():
            problems.append("%s %s is not as it was" % (e.dxftype(), e.dxf.handle))
    kept_handles = {o.dxf.handle for o in others}
    made = [e for e in msp if e.dxf.handle not in kept_handles and e.dxftype() in STANDARD]

    # What the pipes store for readers without the module, decoded by ezdxf.
    drawn = []
    for p in pipes:
        drawn.extend(ProxyGraphic(p.proxy_graphic, original).virtual_entities())
    want = collections.Counter(shape(e) for e in drawn if e.dxftype() in ("CIRCLE", "ARC"))
    got = collections.Counter(shape(e) for e in made if e.dxftype() in ("CIRCLE", "ARC"))
    if not want or want != got:
        problems.append("circles and arcs differ: only stored %s, only exported %s" % (want - got, got - want))
    want_styles = {(e.dxf.layer, e.dxf.color) for e in drawn}
    got_styles = {(e.dxf.layer, e.dxf.color) for e in made}
    if want_styles != got_styles:
        problems.append("layers and colours differ: stored %s, exported %s" % (sorted(want_styles), sorted(got_styles)))

    # Each pipe drawn along the floor shows its diameter (group 1) and length (group 3) at their
    # heights (groups 43 and 45).
    texts = collections.Counter((e.dxf.text, r(e.dxf.height)) for e in made
                                if e.dxftype() == "TEXT" and e.dxf.layer in LABEL_LAYERS)
    labels = collections.Counter()
    for p in pipes:
        tags = {t.code: t.value for t in p.xtags.subclasses[-1]}
        if (tags[10][0], tags[10][1]) != (tags[11][0], tags[11][1]):
            labels[(tags[1].strip(), r(tags[43]))] += 1
            labels[(tags[3].strip(), r(tags[45]))] += 1
    if not labels or labels - texts:
        problems.append("labels missing: %s" % dict(labels - texts))


def unlabel(export_path, out_path):
    doc = ezdxf.readfile(export_path)
    msp = doc.modelspace()
    for e in [e for e in msp if e.dxftype() == "TEXT" and e.dxf.layer in LABEL_LAYERS]:
        msp.delete_entity(e)
    doc.saveas(out_path)


def inks(path):
    with open(path, "rb") as f:
        data = f.read()
    fields = data.split(maxsplit=4)
    width, height = int(fields[1]), int(fields[2])
    pixels = fields[4]
    blue = green = dark = 0
    xs, ys = [], []
    for i in range(width * height):
        red, g, b = pixels[3 * i], pixels[3 * i + 1], pixels[3 * i + 2]
        if b > 150 and red < 90 and g < 90:
            blue += 1
            xs.append(i % width)
            ys.append(i // width)
        elif g > 150 and red < 90 and b < 90:
            green += 1
        elif red < 90 and g < 90 and b < 90:
            dark += 1
    span = (max(xs) - min(xs) + 1, max(ys) - min(ys) + 1) if xs else (0, 0)
    print(blue, green, dark, span[0], span[1])


if __name__ == "__main__":
    command = sys.argv[1]
    if command == "check":
        check(sys.argv[2], sys.argv[3])
    elif command == "unlabel":
        unlabel(sys.argv[2], sys.argv[3])
    else:
        inks(sys.argv[2])
    for p in problems:
        print(p)
    sys.exit(1 if problems else 0)
