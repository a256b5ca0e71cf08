#!/usr/bin/python3
"""Decodes the proxy graphics of every entity of a DXF type in model space with ezdxf, an
independent reader, and prints what it makes of them, one primitive a line:

  ENTITY|handle
  CIRCLE|layer|color|linetype|cx cy cz radius nx ny nz
  ARC|layer|color|linetype|cx cy cz radius start_deg end_deg nx ny nz   (centre in the arc's OCS)
  POLYLINE|layer|color|linetype|x y z x y z ...
  SHELL|layer|color|linetype|faces, each: vertex count, face colour, then x y z per vertex
  TEXT|layer|color|linetype|x y z height width rotation_deg oblique_deg|text

  ezdxf_proxy_graphics.py FILE DXFTYPE
"""
import logging
import sys

import ezdxf
from ezdxf.proxygraphic import ProxyGraphic


def numbers(values):
    return " ".join(repr(float(v)) for v in values)


def describe(e):
    d = e.dxf
    head = "%s|%s|%d|%s|" % (e.dxftype(), d.layer, d.get("color", 256), d.get("linetype", "BYLAYER"))
    kind = e.dxftype()
    if kind == "CIRCLE":
        return head + numbers([*d.center, d.radius, *d.extrusion])
    if kind == "ARC":
        return head + numbers([*d.center, d.radius, d.start_angle, d.end_angle, *d.extrusion])
    if kind == "TEXT":
        return head + numbers([*d.insert, d.height, d.width, d.rotation, d.oblique]) + "|" + d.text
    if kind == "POLYLINE" and e.is_poly_face_mesh:
        head = "SHELL" + head[len("POLYLINE"):]
        values = []
        for face in e.faces():
            record = face[-1]
            values.append(len(face) - 1)
            values.append(record.dxf.get("color", 256))
            for vertex in face[:-1]:
                values.extend(vertex.dxf.location)
        return head + numbers(values)
    if kind == "POLYLINE":
        return head + numbers([c for p in e.points() for c in p])
    return head + "unexpected"


def main():
    logging.getLogger("ezdxf").setLevel(logging.ERROR)
    path, dxftype = sys.argv[1], sys.argv[2]
    doc = ezdxf.readfile(path)
    for entity in doc.modelspace():
        if entity.dxftype() != dxftype:
            continue
        print("ENTITY|%s" % entity.dxf.handle)
        if not entity.proxy_graphic:
            continue
        for primitive in ProxyGraphic(entity.proxy_graphic, doc).virtual_entities():
            print(describe(primitive))
    return 0


if __name__ == "__main__":
    sys.exit(main())
