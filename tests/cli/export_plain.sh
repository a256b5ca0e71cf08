#!/usr/bin/env bash
# The demo exported for readers without the module: ezdxf finds only standard entities, the plan
# as it was, the pipes' circles, arcs, layers and colours as their stored graphics have them and
# every label at its height; LibreCAD prints the pipes and their labels; cadhost reads the export
# without making pipes and says so once; errors are one line and change no file.
set -uo pipefail
. "$(dirname "$0")/cli_common.bash" "$@"
source_dir=$2
check="/usr/bin/python3 $source_dir/tests/cli/plain_export.py"

env -u CADHOST_PREFIX "$cadhost" demo --out "$work/demo" >/dev/null 2>&1 || { echo "FAIL the demo"; exit 1; }
"$cadhost" -q export "$work/demo/demo.cadb" "$work/plain.dxf" || { echo "FAIL export"; exit 1; }
$check check "$work/plain.dxf" "$work/demo/demo.dxf" || { echo "FAIL ezdxf's reading of the export"; fail=1; }

# Read back, the export makes no pipe, and says what it is once, whichever command reads it.
"$cadhost" list "$work/plain.dxf" >"$work/list.out" 2>"$work/list.err" || { echo "FAIL list"; fail=1; }
grep -q "ziruzUvod" "$work/list.out" && { echo "FAIL list shows a pipe"; fail=1; }
[ "$(grep -c "plain.dxf: a plain export (view plan)" "$work/list.err")" -eq 1 ] ||
  { echo "FAIL the note:"; cat "$work/list.err"; fail=1; }
"$cadhost" convert "$work/plain.dxf" "$work/plain.cadb" 2>"$work/convert.err" || { echo "FAIL convert"; fail=1; }
grep -q "a plain export" "$work/convert.err" || { echo "FAIL convert says nothing of the export"; fail=1; }
"$cadhost" list "$work/plain.cadb" 2>"$work/again.err" | grep -q "ziruzUvod" && { echo "FAIL the drawing file has pipes"; fail=1; }
grep -q "plain.cadb: a plain export (view plan)" "$work/again.err" || { echo "FAIL the drawing file forgot it"; fail=1; }
"$cadhost" -q export "$work/demo/demo.cadb" "$work/iso.dxf" --view iso || { echo "FAIL export iso"; fail=1; }
cmp -s "$work/plain.dxf" "$work/iso.dxf" && { echo "FAIL the view changes nothing"; fail=1; }

# LibreCAD ignores custom entities: only the export shows the pipes on its print. Labels show as
# strokes, so they are counted as dark ink against the same print without them.
if command -v librecad >/dev/null; then
  print() {  # print DXF: the PDF beside it, rasterised as NAME.ppm
    local name
    name=$(basename "$1" .dxf)
    (cd "$work" && QT_QPA_PLATFORM=offscreen timeout 120 librecad dxf2pdf -a -t "$work" "$1" >/dev/null 2>&1) &&
      pdftoppm -r 50 -singlefile "$work/$name.pdf" "$work/$name" || echo "FAIL LibreCAD printing $name"
  }
  $check unlabel "$work/plain.dxf" "$work/unlabelled.dxf" || fail=1
  cp "$work/demo/demo.dxf" "$work/original.dxf"
  for name in plain unlabelled original; do print "$work/$name.dxf"; done
  read -r blue green dark wide high < <($check inks "$work/plain.ppm")
  read -r _ _ unlabelled_dark _ _ < <($check inks "$work/unlabelled.ppm")
  read -r original_blue original_green _ _ _ < <($check inks "$work/original.ppm")
  echo "LibreCAD print: blue $blue green $green dark $dark (unlabelled $unlabelled_dark); the main $wide x $high px;" \
    "the original's blue $original_blue green $original_green"
  # The cross main is blue and long, the branch lines green; the labels add ink of their own.
  [ "$blue" -gt 100 ] && [ "$wide" -gt $((10 * high)) ] || { echo "FAIL the main does not print"; fail=1; }
  [ "$green" -gt 100 ] || { echo "FAIL the branch lines do not print"; fail=1; }
  [ "$original_blue" -lt 10 ] && [ "$original_green" -lt 10 ] || echo "note: LibreCAD now prints the pipes of the original too"
  [ "$dark" -gt $((unlabelled_dark + 200)) ] || { echo "FAIL the labels do not print"; fail=1; }
else
  echo "skipped: librecad is not installed (scripts/setup installs it), so the print check did not run"
fi

expect_error "missing drawing" "absent.cadb: " "$cadhost" export "$work/absent.cadb" "$work/x.dxf"
expect_error "unwritable output" "nowhere/x.dxf" "$cadhost" export "$work/demo/demo.cadb" "$work/nowhere/x.dxf"
expect_error "bad view" "^cadhost: --view up: unknown view \(plan, front, side, iso or x,y,z\)$" \
  "$cadhost" export "$work/demo/demo.cadb" "$work/x.dxf" --view up
expect_error "not a DXF name" "x.cadb: not a DXF name" "$cadhost" export "$work/demo/demo.cadb" "$work/x.cadb"
[ ! -e "$work/x.dxf" ] && [ ! -e "$work/x.cadb" ] || { echo "FAIL a failed export wrote a file"; fail=1; }
cp "$work/plain.dxf" "$work/before.dxf"
printf '  0\nSECTION\n  2\nHEADER\n  9\n' >"$work/broken.dxf"
expect_error "damaged drawing" "broken.dxf" "$cadhost" export "$work/broken.dxf" "$work/plain.dxf"
cmp -s "$work/plain.dxf" "$work/before.dxf" || { echo "FAIL a failed export changed the old file"; fail=1; }
exit $fail
