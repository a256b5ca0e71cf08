#!/usr/bin/env python3
"""The small layout of layout.cadscript, built from Python: a main, two branch lines, a riser,
labels and pictures. Usage: layout.py [OUTPUT_FOLDER]"""
import pathlib
import sys

import cadhost

out = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".")

with cadhost.new() as drawing:
    drawing.set_variable("USERR1", 1)
    drawing.set_variable("USERR2", 1)
    for name, color in (("SPRKDAT1", 1), ("SPRKDAT2", 3), ("SPRKDATA", 7), ("SPRKDATB", 8), ("SPRNK2", 5)):
        drawing.add_layer(name, color=color)
    drawing.add_linetype("DASHED", [12, -6])

    main = drawing.add_pipe((0, 0, 120), (480, 0, 120), 4, "main")
    branch1 = drawing.add_pipe((120, 0, 120), (120, 240, 120), 1.25, "line")
    branch2 = drawing.add_pipe((360, 0, 120), (360, -240, 120), 1, "line")
    branch1.SpTakeOut, branch1.EpTakeOut = 1.5, 1.25
    riser = drawing.add_pipe((120, 240, 120), (120, 240, 106), 1, "line")
    riser.IsRN, riser.RNSymbol = 1, 2

    for field in ("Length", "CutLength", "StrLength", "StrCutLength", "StrDiam"):
        print(f"{field} = {getattr(branch1, field)}")
    print(main.listing(), end="")
    drawing.regen("plan")
    for i, (x, y, z) in enumerate(riser.grips()):
        print(f"grip {i}: {x:g},{y:g},{z:g}")
    drawing.render(str(out / "layout-plan.png"), view="plan")
    drawing.render(str(out / "layout-iso.svg"), view="iso")
    drawing.save(str(out / "layout.cadb"))
    drawing.save(str(out / "layout.dxf"))
