#!/usr/bin/python3
"""Reads a DXF document with Debian's ezdxf and saves it again, as another program would pass a
drawing on: ezdxf_resave.py IN OUT. Prints the ZIRUZUVOD entities it kept and fails when any
other program would have to repair the document."""
import sys

import ezdxf

doc = ezdxf.readfile(sys.argv[1])
auditor = doc.audit()
if auditor.has_errors or auditor.fixes:
    for entry in list(auditor.errors) + list(auditor.fixes):
        print(entry.message)
    sys.exit(1)
print(sum(1 for e in doc.modelspace() if e.dxftype() == "ZIRUZUVOD"))
doc.saveas(sys.argv[2])
