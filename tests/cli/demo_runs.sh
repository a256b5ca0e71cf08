#!/usr/bin/env bash
# The demo builds, saves, reopens, renders and summarises on the embedded defaults.
set -uo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
env -u CADHOST_PREFIX "$build/app/cadhost" demo --out "$work/out" >"$work/stdout" 2>"$work/stderr" || {
  echo "FAIL demo exited non-zero"; cat "$work/stderr"; exit 1; }
summary=$(tail -n 1 "$work/stdout")
echo "$summary"
fail=0
grep -q "demo.cadb read back saves to the same bytes; demo.dxf read back writes the same DXF groups" <<<"$summary" ||
  { echo "FAIL summary"; fail=1; }
# The summary names what DXF leaves out of the pipes instead of calling the document identical.
grep -q "43 of 43 pipes lose fields DXF does not carry: MidPoint (43)" <<<"$summary" || { echo "FAIL DXF losses"; fail=1; }
# The module's notes are diagnostics: none on standard output, each once on standard error.
grep -q "Registry for" "$work/stdout" && { echo "FAIL a module note on standard output"; fail=1; }
[ "$(wc -l <"$work/stderr")" -le 1 ] || { echo "FAIL standard error is not folded:"; cat "$work/stderr"; fail=1; }
for f in demo.cadb demo.dxf plan.png iso.png plan.svg iso.svg; do
  [ -s "$work/out/$f" ] || { echo "FAIL missing $f"; fail=1; }
done
grep -q "Diameter: 4.000000" "$work/stdout" || { echo "FAIL the listing lacks the main"; fail=1; }
exit $fail
