#!/usr/bin/env bash
# Answers on standard output, diagnostics on standard error, each once with a count and none
# with --quiet; --version, help, unknown commands and argument errors as documented.
set -uo pipefail
. "$(dirname "$0")/cli_common.bash" "$@"
unset CADHOST_PREFIX

# The module's note about a missing layer, once per pipe, ends its line and comes once, counted.
printf 'pipe a 0,0,0 1,0,0 2\npipe b 0,0,0 2,0,0 2\npipe c 0,0,0 3,0,0 2\necho done\nget a Diameter\n' >"$work/three.txt"
"$cadhost" run "$work/three.txt" >"$work/out" 2>"$work/err"
printf 'done\nDiameter = 2\n' | diff -u - "$work/out" || { echo "FAIL the answers carry a diagnostic"; fail=1; }
printf 'Layer SPRKDAT2 does not exist. (3 times)\n' | diff -u - "$work/err" || { echo "FAIL the note is not folded"; fail=1; }
"$cadhost" --quiet run "$work/three.txt" >"$work/out" 2>"$work/err"
[ ! -s "$work/err" ] && printf 'done\nDiameter = 2\n' | cmp -s - "$work/out" || { echo "FAIL --quiet"; cat "$work/err"; fail=1; }
# --quiet never hides an error.
printf 'set nothing Diameter 2\n' >"$work/bad.txt"
"$cadhost" run "$work/bad.txt" --quiet 2>"$work/err" >/dev/null
grep -q 'bad.txt:1: no object named "nothing"' "$work/err" || { echo "FAIL --quiet hid an error"; fail=1; }

# The module's note written straight to the C library's standard output (no line end) is a
# diagnostic too: the demo's listing stays clean.
"$cadhost" demo --out "$work/demo" >"$work/out" 2>"$work/err"
grep -q "Registry for" "$work/out" && { echo "FAIL a note in the demo's answer"; fail=1; }
grep -qE '^Registry for .* not there\. setting to C: \([0-9]+ times\)$' "$work/err" || { echo "FAIL the demo's note:"; cat "$work/err"; fail=1; }
grep -m 1 -v '^$' "$work/out" | grep -qE '^ +LWPOLYLINE +Layer: "A-WALL"$' || { echo "FAIL the listing does not start clean"; fail=1; }

# The answer of list goes to standard output, whole.
"$cadhost" list "$work/demo/demo.cadb" >"$work/out" 2>/dev/null
[ "$(grep -c ZIRUZUVOD "$work/out")" -eq 43 ] || { echo "FAIL list"; fail=1; }

# A DXF save says once what the pipes lose; a drawing-file save loses nothing and says nothing.
"$cadhost" convert "$work/demo/demo.cadb" "$work/again.dxf" >"$work/out" 2>"$work/err"
losses=$(grep -v "^Registry for" "$work/err")
[ "$(wc -l <<<"$losses")" -eq 1 ] && grep -qE "^cadhost: .*again.dxf: warning: 43 of 43 pipes lose fields DXF does not carry: MidPoint \(43\), .*SpTakeOut \(31\)" <<<"$losses" ||
  { echo "FAIL the DXF loss note:"; cat "$work/err"; fail=1; }
"$cadhost" convert "$work/again.dxf" "$work/again.cadb" 2>&1 | grep -q "lose fields" && { echo "FAIL a drawing-file save noted a loss"; fail=1; }

# run makes its output folder.
printf 'setup\npipe a 0,0,0 1,0,0 2\nsave made.cadb\n' >"$work/save.txt"
"$cadhost" run "$work/save.txt" --out "$work/new/deeper" >/dev/null 2>&1 && [ -s "$work/new/deeper/made.cadb" ] ||
  { echo "FAIL run does not make its output folder"; fail=1; }

# An output folder that cannot be made stops the work before it starts: status 2, one line.
touch "$work/plain"
for command in "demo --out $work/plain/sub" "run $work/save.txt --out $work/plain/sub"; do
  # shellcheck disable=SC2086
  "$cadhost" $command >/dev/null 2>"$work/err"
  status=$?
  [ $status -eq 2 ] && [ "$(wc -l <"$work/err")" -eq 1 ] && grep -q "plain/sub: the output folder cannot be made" "$work/err" ||
    { echo "FAIL $command: status $status"; cat "$work/err"; fail=1; }
done

# Version and help are answers with status 0.
"$cadhost" --version >"$work/out" 2>"$work/err" && grep -qE '^cadhost [0-9]+\.[0-9]+\.[0-9]+$' "$work/out" && [ ! -s "$work/err" ] ||
  { echo "FAIL --version"; fail=1; }
for help in "help" "--help" "schedule --help"; do
  # shellcheck disable=SC2086
  "$cadhost" $help >"$work/out" 2>"$work/err" && grep -q "^Usage: cadhost" "$work/out" && [ ! -s "$work/err" ] ||
    { echo "FAIL $help"; fail=1; }
done

# Every argument error is one line with the prefix, and status 2.
while IFS='|' read -r args pattern; do
  # shellcheck disable=SC2086
  "$cadhost" $args >"$work/out" 2>"$work/err"
  status=$?
  if [ $status -ne 2 ] || [ "$(wc -l <"$work/err")" -ne 1 ] || ! grep -qE -e "^cadhost: $pattern" "$work/err" || [ -s "$work/out" ]; then
    echo "FAIL '$args': status $status:"; cat "$work/err"; fail=1
  else
    echo "ok   '$args': $(cat "$work/err")"
  fi
done <<'CASES'
bogus|unknown command "bogus" \(commands: demo, run, render, list, convert, audit, schedule, export, classes\)
|a subcommand is required
render|render: drawing is required
render x.cadb|render: --output is required
list|list: drawing is required
list a.cadb b.cadb|list: the following argument was not expected: b.cadb
render x.cadb -o x.png --width wide|render: could not convert: --width = wide
schedule x.cadb --format xml|schedule: --format: xml not in \{csv,json,md\}
run|run: script is required
demo --frobnicate|demo: the following argument was not expected: --frobnicate
CASES
exit $fail
