#!/usr/bin/env bash
# `demo --pipes N` lays out about N pipes of every kind, and the other commands and ezdxf read it.
set -uo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cadhost="$build/app/cadhost"
fail=0
env -u CADHOST_PREFIX "$cadhost" demo --pipes 200 --out "$work" >"$work/stdout" 2>"$work/stderr" || {
  echo "FAIL demo --pipes exited non-zero"; cat "$work/stderr"; exit 1; }
cat "$work/stdout"
pipes=$(grep -o 'demo: [0-9]* pipes' "$work/stdout" | grep -o '[0-9]*')
[ -n "$pipes" ] && [ "$pipes" -ge 180 ] && [ "$pipes" -le 220 ] || { echo "FAIL not about 200 pipes: '$pipes'"; exit 1; }

# The program's own commands take the drawing both ways.
"$cadhost" list "$work/demo.cadb" >"$work/list" || { echo "FAIL list"; fail=1; }
listed=$(grep -c "Diameter:" "$work/list")
[ "$listed" = "$pipes" ] || { echo "FAIL list shows $listed pipes, not $pipes"; fail=1; }
"$cadhost" convert "$work/demo.dxf" "$work/back.cadb" || { echo "FAIL convert from DXF"; fail=1; }
"$cadhost" list "$work/back.cadb" | grep -c "Diameter:" | grep -qx "$pipes" || { echo "FAIL the DXF lost pipes"; fail=1; }
"$cadhost" render "$work/demo.cadb" -o "$work/plan.png" 2>/dev/null && [ -s "$work/plan.png" ] || {
  echo "FAIL render"; fail=1; }

# ezdxf reads the DXF: every pipe, every riser kind and every size of the layout.
/usr/bin/python3 - "$work/demo.dxf" "$pipes" <<'PY' || fail=1
import sys
from collections import Counter
import ezdxf

doc = ezdxf.readfile(sys.argv[1])
pipes = [e for e in doc.modelspace() if e.dxftype() == "ZIRUZUVOD"]
risers, sizes = Counter(), set()
for e in pipes:
    for tag in (t for sub in e.xtags.subclasses for t in sub):
        if tag.code == 2:
            risers[tag.value] += 1
        elif tag.code == 40:
            sizes.add(round(tag.value, 2))
faults = []
if len(pipes) != int(sys.argv[2]):
    faults.append("ezdxf finds %d pipes, not %s" % (len(pipes), sys.argv[2]))
# Plain pipes, riser, drop and up nipples, and one twin riser and twin drop.
for kind, least in (("Ziruzuvod0", 60), ("Ziruzuvod1", 20), ("Ziruzuvod2", 20), ("Ziruzuvod3", 20),
                    ("Ziruzuvod7", 1), ("Ziruzuvod8", 1)):
    if risers[kind] < least:
        faults.append("%d pipes of riser kind %s, fewer than %d" % (risers[kind], kind, least))
if not {6.0, 4.0, 2.5, 2.0, 1.5, 1.25, 1.0} <= sizes:
    faults.append("sizes %s" % sorted(sizes))
print("ezdxf: %d pipes, riser kinds %s" % (len(pipes), dict(sorted(risers.items()))))
for f in faults:
    print("FAIL", f)
sys.exit(1 if faults else 0)
PY
exit $fail
