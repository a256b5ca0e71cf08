#!/usr/bin/env bash
# The example scripts run to the end and print what tests/cli/expected holds for them.
set -uo pipefail
. "$(dirname "$0")/cli_common.bash" "$@"
source=$2
for script in editing; do
  if ! "$cadhost" run "$source/examples/$script.cadscript" --out "$work" >"$work/$script.out" 2>"$work/$script.err"; then
    echo "FAIL $script: $(cat "$work/$script.err")"; fail=1; continue
  fi
  if ! diff -u "$source/tests/cli/expected/$script.out" "$work/$script.out"; then
    echo "FAIL $script: output differs"; fail=1
  else
    echo "ok   $script"
  fi
done
# The layout script writes its drawings and pictures, and the drawing lists the same again.
if "$cadhost" run "$source/examples/layout.cadscript" --out "$work" >"$work/layout.out" 2>&1; then
  for f in layout-plan.png layout-iso.svg layout.cadb layout.dxf; do
    [ -s "$work/$f" ] || { echo "FAIL layout: $f missing"; fail=1; }
  done
  "$cadhost" list "$work/layout.cadb" >"$work/from-cadb.out" && "$cadhost" list "$work/layout.dxf" >"$work/from-dxf.out" ||
    { echo "FAIL layout: the saved drawings do not list"; fail=1; }
  grep -q "Diameter: 4.000000" "$work/from-cadb.out" || { echo "FAIL layout: the main is missing"; fail=1; }
  # DXF does not carry a pipe's stored midpoint, so a pipe read from DXF lists it as the origin.
  grep -v "Mid Point" "$work/from-cadb.out" >"$work/cadb.cmp"
  grep -v "Mid Point" "$work/from-dxf.out" >"$work/dxf.cmp"
  cmp -s "$work/cadb.cmp" "$work/dxf.cmp" || { echo "FAIL layout: .cadb and .dxf list differently"; diff "$work/cadb.cmp" "$work/dxf.cmp" | head; fail=1; }
else
  echo "FAIL layout: $(cat "$work/layout.out")"; fail=1
fi
exit $fail
