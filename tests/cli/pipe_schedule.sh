#!/usr/bin/env bash
# The demo's pipe schedule against values worked out by hand from the layout, read back as a
# spreadsheet would (Python's csv module) and as JSON; texts from the drawing stay inert.
set -uo pipefail
. "$(dirname "$0")/cli_common.bash" "$@"
python=/usr/bin/python3
unset CADHOST_PREFIX

"$cadhost" demo --out "$work/demo" >/dev/null 2>&1 || { echo "FAIL the demo"; exit 1; }
"$cadhost" schedule "$work/demo/demo.cadb" -o "$work/demo.csv" 2>/dev/null || { echo "FAIL schedule csv"; fail=1; }
"$cadhost" schedule "$work/demo/demo.cadb" --format json >"$work/demo.json" 2>/dev/null || { echo "FAIL schedule json"; fail=1; }
"$cadhost" schedule "$work/demo/demo.cadb" --format md >"$work/demo.md" 2>/dev/null || { echo "FAIL schedule md"; fail=1; }

# The layout (app/demo_layout.cpp), worked out by hand, imperial with rounding 0.50:
# - the main: 4", 1440 long (120-0), take-outs 4.5 + 4.5, cut 1431 (119-3);
# - 30 branch segments of 120, take-outs 1.5 + 1.25, cut 117.25 (9-9), ten each of 2", 1½", 1":
#   per size 1200 long (100-0) and 1172.5 to order (97-8½);
# - risers of 14 (1-2): RN 2 and DN 2 of 1", UP one of 1¼" and one of 1", TWIN_RN and TWIN_DN one
#   of 1" each;
# - kind 3: one 2½" of 240 (20-0), the one with a hydraulic error; kind 6: one 1" of 240;
# - kind 5: two 6" of 240 and 120, 360 (30-0) in all.
$python - "$work/demo.csv" "$work/demo.json" <<'PY' || fail=1
import csv, json, sys

with open(sys.argv[1], newline="", encoding="utf-8-sig") as f:
    rows = list(csv.reader(f))
split = rows.index([])
pipes = [dict(zip(rows[0], r)) for r in rows[1:split]]
totals = [dict(zip(rows[split + 1], r)) for r in rows[split + 2:]]
problems = []

def expect(what, got, want):
    if got != want:
        problems.append(f"{what}: {got!r}, expected {want!r}")

expect("pipes", len(pipes), 43)
main = [p for p in pipes if p["kind"] == "main"]
expect("mains", len(main), 1)
expect("main", {k: main[0][k] for k in ("handle", "size", "length_in", "length_text", "cut_length_in", "cut_length_text", "layer", "hydraulic_error")},
       {"handle": "#3D", "size": "4", "length_in": "1440", "length_text": "120-0", "cut_length_in": "1431", "cut_length_text": "119-3",
        "layer": "ZUZAREVOVA", "hydraulic_error": "no"})
expect("pipes with an error", [(p["kind"], p["size"]) for p in pipes if p["hydraulic_error"] == "yes"], [("kind 3", "2½")])
expect("branch cut texts", {p["cut_length_text"] for p in pipes if p["kind"] == "branch line"}, {"9-9"})

want = [
    # kind, size, pieces, cuts, length, length text, order length, order text
    ("main", "4", "1", "1", "1440", "120-0", "1431", "119-3"),
    ("branch line", "2", "10", "10", "1200", "100-0", "1172.5", "97-8½"),
    ("branch line", "1½", "10", "10", "1200", "100-0", "1172.5", "97-8½"),
    ("branch line", "1", "10", "10", "1200", "100-0", "1172.5", "97-8½"),
    ("RN", "1", "2", "2", "28", "2-4", "28", "2-4"),
    ("DN", "1", "2", "2", "28", "2-4", "28", "2-4"),
    ("UP", "1¼", "1", "1", "14", "1-2", "14", "1-2"),
    ("UP", "1", "1", "1", "14", "1-2", "14", "1-2"),
    ("TWIN_RN", "1", "1", "1", "14", "1-2", "14", "1-2"),
    ("TWIN_DN", "1", "1", "1", "14", "1-2", "14", "1-2"),
    ("kind 3", "2½", "1", "1", "240", "20-0", "240", "20-0"),
    ("kind 6", "1", "1", "1", "240", "20-0", "240", "20-0"),
    ("kind 5", "6", "2", "2", "360", "30-0", "360", "30-0"),
]
got = [tuple(t[k] for k in ("kind", "size", "pieces", "cuts", "length_in", "length_text", "order_length_in", "order_length_text")) for t in totals]
expect("totals", got, want)

# JSON says the same, with numbers as numbers and the error flag as a truth value.
with open(sys.argv[2], encoding="utf-8") as f:
    doc = json.load(f)
expect("units", doc["units"], "in")
expect("json pipes", len(doc["pipes"]), 43)
expect("json error flags", sum(1 for p in doc["pipes"] if p["hydraulic_error"] is True), 1)
expect("json order of the 2-inch branch lines",
       [t["order_length_in"] for t in doc["totals"] if t["kind"] == "branch line" and t["size"] == "2"], [1172.5])
for p in problems:
    print("FAIL", p)
sys.exit(1 if problems else 0)
PY
grep -q '^| branch line | 1½ | 1.5 | 10 | 10 | 1200 | 100-0 | 1172.5 | 97-8½ |$' "$work/demo.md" || { echo "FAIL markdown totals"; fail=1; }

# Texts from the drawing stay data: a formula, a comma and a quote survive a spreadsheet.
cat >"$work/texts.txt" <<'SCRIPT'
setup
pipe a 0,0,0 100,0,0 2
set a PipeType "=HYPERLINK(\"x\")" SectionId "A, \"north\"" SpEndPrep groove EpEndPrep "+thread"
save texts.cadb
SCRIPT
"$cadhost" run "$work/texts.txt" --out "$work" >/dev/null 2>&1 && "$cadhost" schedule "$work/texts.cadb" >"$work/texts.csv" 2>/dev/null ||
  { echo "FAIL the texts drawing"; fail=1; }
$python - "$work/texts.csv" <<'PY' || fail=1
import csv, sys
with open(sys.argv[1], newline="", encoding="utf-8-sig") as f:
    rows = list(csv.reader(f))
row = dict(zip(rows[0], rows[1]))
want = {"pipe_type": "'=HYPERLINK(\"x\")", "section": 'A, "north"', "start_end_prep": "groove", "end_end_prep": "'+thread"}
got = {k: row[k] for k in want}
if got != want:
    print("FAIL texts:", got); sys.exit(1)
PY
# A metric drawing: sizes from the metric column, millimetres, texts to the nearest 5 (rounding
# 0.50): 1234 reads 1235, and the cut length 1234 - 20 - 12 = 1202 reads 1200.
printf 'setup metric\npipe a 0,0,0 1234,0,0 1.25\nset a SpTakeOut 20 EpTakeOut 12\nsave metric.cadb\n' >"$work/metric.txt"
"$cadhost" run "$work/metric.txt" --out "$work" >/dev/null 2>&1
"$cadhost" schedule "$work/metric.cadb" --format json 2>/dev/null | $python -c '
import json, sys
d = json.load(sys.stdin)
p = d["pipes"][0]
got = (d["units"], p["size"], p["length_mm"], p["length_text"], p["cut_length_mm"], p["cut_length_text"])
want = ("mm", "32", 1234, "1235", 1202, "1200")
sys.exit(0 if got == want else print("FAIL metric", got) or 1)' || fail=1

# An unreadable drawing is one error line and no schedule file.
"$cadhost" schedule "$work/absent.cadb" -o "$work/none.csv" 2>"$work/err" && fail=1
grep -q "absent.cadb" "$work/err" && [ ! -e "$work/none.csv" ] || { echo "FAIL schedule of a missing drawing"; fail=1; }
[ $fail -eq 0 ] && echo "schedule as worked out by hand"
exit $fail
