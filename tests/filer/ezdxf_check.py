#!/usr/bin/python3
"""Independent-reader checks of DXF documents, run by the filer tests with Debian's ezdxf.

  ezdxf_check.py audit FILE   exit 0 when ezdxf loads FILE with nothing to repair: the audit finds
                              no errors and makes no fixes, and loading created no entity
  ezdxf_check.py new FILE     save ezdxf's own new R2018 document (with a line, a circle and a
                              text in model space) as FILE
  ezdxf_check.py count FILE   print the number of model-space entities by type
  ezdxf_check.py late-layer FILE
                              save a document whose circle (colour 5) lies on a layer made after
                              it, so that the layer's handle is the higher
"""
import sys

import ezdxf


def handles_in_file(path):
    """Every handle group (5, or 105 in DIMSTYLE) that starts an entity or object."""
    handles = set()
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    for i in range(0, len(lines) - 1, 2):
        code = lines[i].strip()
        if code in ("5", "105"):
            handles.add(lines[i + 1].strip().upper())
    return handles


def audit(path):
    doc = ezdxf.readfile(path)
    auditor = doc.audit()
    problems = []
    for entry in auditor.errors:
        problems.append("error: %s" % (entry.message,))
    for entry in auditor.fixes:
        problems.append("fix: %s" % (entry.message,))
    in_file = handles_in_file(path)
    created = [h for h in doc.entitydb.keys() if h.upper() not in in_file]
    if created:
        types = sorted({doc.entitydb[h].dxftype() for h in created})
        problems.append("created on load: %d entities (%s)" % (len(created), ", ".join(types)))
    for p in problems:
        print(p)
    return 1 if problems else 0


def new(path):
    doc = ezdxf.new("R2018")
    msp = doc.modelspace()
    msp.add_line((0, 0), (10, 5), dxfattribs={"layer": "PIPES", "color": 1})
    msp.add_circle((3, 4), 2.5)
    msp.add_text("riser \u00e4", dxfattribs={"height": 0.25})
    doc.saveas(path)
    return 0


def late_layer(path):
    doc = ezdxf.new("R2010")
    circle = doc.modelspace().add_circle((3, 4), 2.5, dxfattribs={"layer": "LATE", "color": 5})
    layer = doc.layers.add("LATE", color=3)
    assert int(layer.dxf.handle, 16) > int(circle.dxf.handle, 16)
    doc.saveas(path)
    return 0


def count(path):
    doc = ezdxf.readfile(path)
    types = {}
    for e in doc.modelspace():
        types[e.dxftype()] = types.get(e.dxftype(), 0) + 1
    print(" ".join("%s=%d" % kv for kv in sorted(types.items())))
    return 0


if __name__ == "__main__":
    command, path = sys.argv[1], sys.argv[2]
    sys.exit({"audit": audit, "new": new, "count": count, "late-layer": late_layer}[command](path))
