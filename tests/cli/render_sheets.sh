#!/usr/bin/env bash
# Sheets from the command line: unknown papers, scales and backgrounds are one clear line and a
# non-zero status; the demo's PDF sheet is the paper asked for and its texts read back whole with
# poppler's pdftotext; the SVG sheet holds the labels as text.
set -uo pipefail
. "$(dirname "$0")/cli_common.bash" "$@"

printf 'var USERR1 1\npipe a 0,0,0 1200,0,0 4 main\npipe b 600,0,0 600,240,0 1\nsave %s/site.cadb\n' "$work" >"$work/site.txt"
"$cadhost" run "$work/site.txt" >/dev/null || { echo "FAIL the drawing"; exit 1; }
site="$work/site.cadb"

expect_error "unknown paper" '^cadhost: --paper B5: unknown paper \(A4 to A0' \
  "$cadhost" render "$site" --paper B5 -o "$work/x.pdf"
expect_error "custom paper without a unit" '^cadhost: --paper 400x300: unknown paper' \
  "$cadhost" render "$site" --paper 400x300 -o "$work/x.pdf"
expect_error "unknown scale" "^cadhost: --scale 1/8=1: unknown scale \(fit, a ratio such as 1:100" \
  "$cadhost" render "$site" --paper A1 --scale 1/8=1 -o "$work/x.pdf"
expect_error "scale of nothing" '^cadhost: --scale 1:0: unknown scale' \
  "$cadhost" render "$site" --scale 1:0 -o "$work/x.png"
expect_error "unknown background" '^cadhost: --background grey: unknown background \(light or dark\)' \
  "$cadhost" render "$site" --background grey -o "$work/x.png"
expect_error "resolution" '^cadhost: --dpi 0: resolution must be' \
  "$cadhost" render "$site" --paper A4 --dpi 0 -o "$work/x.png"
expect_error "paper and size" '^cadhost: --paper A4: the paper sets the size' \
  "$cadhost" render "$site" --paper A4 --width 800 -o "$work/x.png"
expect_error "too large for the paper" "x.pdf: at 1/8\"=1'-0\" the drawing is .* more than the .* A4 landscape has for it" \
  "$cadhost" render "$site" --paper A4 --scale "1/8\"=1'-0\"" -o "$work/x.pdf"
printf 'open %s\nrender plan %s/x.png paper B5\n' "$site" "$work" >"$work/paper.txt"
expect_error "script: unknown paper" 'paper.txt:2: paper B5: unknown paper' "$cadhost" run "$work/paper.txt"
printf 'open %s\nrender plan %s/x.png legend scale\n' "$site" "$work" >"$work/word.txt"
expect_error "script: a word without its value" 'word.txt:2: "scale" needs a value' "$cadhost" run "$work/word.txt"
for f in x.pdf x.png x.pdf.partial x.png.partial; do
  [ ! -e "$work/$f" ] || { echo "FAIL $f was written"; fail=1; }
done

# A PDF sheet: the MediaBox of ARCH D, and every text whole.
"$cadhost" render "$site" --paper "ARCH D" --scale "1/8\"=1'-0\"" --title "North wing" --legend -o "$work/site.pdf" ||
  { echo "FAIL the PDF sheet"; fail=1; }
size=$(pdfinfo "$work/site.pdf" | sed -n 's/^Page size: *//p')
[[ "$size" == "2592 x 1728 pts"* ]] && echo "ok   ARCH D is $size" || { echo "FAIL page size $size"; fail=1; }
pdftotext -raw "$work/site.pdf" "$work/site.txt"
for text in "North wing" "site.cadb" "1/8\"=1'-0\"" "ARCH D landscape, 914 x 610 mm" "LEGEND" "Main" "Branch line" "100-0"; do
  grep -qF -- "$text" "$work/site.txt" && echo "ok   PDF text: $text" || { echo "FAIL PDF text lacks: $text"; fail=1; }
done

# The upright label too is one string in the page's text (poppler reads rotated text in pieces).
/usr/bin/python3 - "$work/site.pdf" <<'PY' && echo "ok   the branch line's length label is one string" || { echo "FAIL PDF label in pieces"; fail=1; }
import re, sys, zlib
pdf = open(sys.argv[1], "rb").read()
pages = b"".join(zlib.decompress(s) for s in re.findall(rb"/FlateDecode.*?stream\r?\n(.*?)endstream", pdf, re.S)
                 if s[:1] == b"x")
sys.exit(0 if b"(20-0)Tj" in pages else 1)
PY

# An SVG sheet: the same labels as <text> elements, no glyph outlines.
"$cadhost" render "$site" --paper A1 --scale 1:100 --title "North wing" -o "$work/site.svg" || { echo "FAIL the SVG sheet"; fail=1; }
for text in ">100-0</text>" ">20-0</text>" ">North wing</text>" ">1:100</text>"; do
  grep -qF -- "$text" "$work/site.svg" && echo "ok   SVG text: $text" || { echo "FAIL SVG text lacks: $text"; fail=1; }
done
! grep -q "<symbol" "$work/site.svg" || { echo "FAIL glyph outlines in the SVG"; fail=1; }
# A script's render takes the same words.
printf 'open %s\nrender plan %s/script.pdf paper "A3 portrait" scale 1:200 title "From a script" legend\n' "$site" "$work" >"$work/sheet.txt"
"$cadhost" run "$work/sheet.txt" >/dev/null || { echo "FAIL the script's sheet"; fail=1; }
size=$(pdfinfo "$work/script.pdf" | sed -n 's/^Page size: *//p')
[[ "$size" == "841.89 x 1190.55 pts"* ]] && echo "ok   the script's A3 portrait is $size" || { echo "FAIL page size $size"; fail=1; }
pdftotext "$work/script.pdf" - | grep -q "From a script" || { echo "FAIL the script's title"; fail=1; }

# On a terminal a render counts the entities it draws on one line it rewrites, then says it paints;
# off a terminal it says nothing of it.
script -qec "'$cadhost' render '$site' -o '$work/tty.png'" /dev/null >"$work/tty" 2>&1 </dev/null
if grep -qa "render: drawing $work/tty.png: 0 of 2 entities" "$work/tty" && grep -qa "2 of 2 entities" "$work/tty" &&
   grep -qa "render: painting $work/tty.png" "$work/tty" && [ -s "$work/tty.png" ]; then
  echo "ok   the progress line counts entities"
else
  echo "FAIL the progress line:"; tr '\r' '\n' <"$work/tty"; fail=1
fi
"$cadhost" render "$site" -o "$work/quiet.png" 2>"$work/err" >/dev/null
! grep -q "entities" "$work/err" || { echo "FAIL progress off a terminal"; fail=1; }
exit $fail
