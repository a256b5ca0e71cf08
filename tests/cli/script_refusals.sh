#!/usr/bin/env bash
# A script says what the module refused and what it ignored: a refusal or a number out of its
# field's range stops the run with "SCRIPT:LINE: cause" and nothing after it runs; a value the
# module derives and ignores is a warning and the run goes on.
set -uo pipefail
. "$(dirname "$0")/cli_common.bash" "$@"

preamble='setup
pipe p 0,0,0 120,0,0 2
pipe r 0,0,120 0,0,106 1
set r IsRN 1'
# The line after the preamble is line 5.

# case NAME STATUS STDERR-PATTERN LINE: the script is the preamble, LINE, then "echo after".
# STATUS 1: exactly one stderr line matches, nothing after runs. STATUS 0: a warning, the run
# goes on to "echo after".
case_() {
  local name=$1 status=$2 pattern=$3 line=$4
  printf '%s\n%s\necho after\n' "$preamble" "$line" >"$work/s.txt"
  "$cadhost" run "$work/s.txt" >"$work/out" 2>"$work/err"
  local got=$?
  if [ $got -ne "$status" ] || [ "$(wc -l <"$work/err")" -ne 1 ] || ! grep -qE -e "s.txt:5: $pattern" "$work/err"; then
    echo "FAIL $name: status $got, stderr:"; cat "$work/err"; fail=1
  elif [ "$status" -ne 0 ] && grep -q after "$work/out"; then
    echo "FAIL $name: the script went on after the error"; fail=1
  elif [ "$status" -eq 0 ] && ! grep -q after "$work/out"; then
    echo "FAIL $name: the script stopped after a warning"; fail=1
  else
    echo "ok   $name: $(cat "$work/err")"
  fi
}

case_ "text colour above 256" 1 'TextColor 300 is refused \(eInvalidColorIndex\)$' 'set p TextColor 300'
case_ "negative text colour" 1 'TextColor -1 is refused \(eInvalidColorIndex\)' 'set p TextColor -1'
case_ "entity colour cut to 16 bits" 1 'Color 65537 is out of range \(0 to 256\)' 'set p Color 65537'
case_ "LUNITS cut to 16 bits" 1 'LUNITS 65538 is out of range \(1 to 5\)' 'var LUNITS 65538'
case_ "LUNITS the host refuses" 1 'LUNITS 9 is out of range \(1 to 5\)' 'var LUNITS 9'
case_ "kind cut to 32 bits" 1 'kind 99999999999 is out of range' 'pipe k 0,0,0 1,0,0 2 99999999999'
case_ "enumeration beyond its 16 filed bits" 1 'IsRN 70000 is out of range \(-32768 to 32767\)' 'set p IsRN 70000'
case_ "short field" 1 'HeadsFed 40000 is out of range' 'set p HeadsFed 40000'
case_ "hColor stored in 16 bits" 1 'hColor 70000 is out of range' 'set p hColor 70000'
case_ "grip index 2^32" 1 'grip index 4294967296 is out of range \(0 to 5\)' 'grip p 4294967296 1,0,0'
case_ "unknown grip index" 1 'grip index 6 is out of range \(0 to 5\)' 'grip p 6 1,0,0'
case_ "negative grip index in a list" 1 'grip index -1 is out of range' 'grip p 0,-1 1,0,0'
case_ "unknown stretch index" 1 'stretch point index 3 is out of range \(0 to 2\)' 'stretch p 3 1,0,0'
case_ "negative undo count" 1 'undo count -5 is out of range' 'undo -5'
case_ "undo beyond the history" 1 'undo 50: only 4 commands to take back' 'undo 50'
case_ "layer colour" 1 'layer colour 300 is out of range \(1 to 255\)' 'layer X color 300'
case_ "pipe above 30 inches" 1 'the pipe cannot be set up \(eInvalidInput\)' 'pipe big 0,0,0 1,0,0 31'
case_ "text style option" 1 'bad number for size: "big"' 'style S size big'
case_ "a style that is there" 1 'text style "WCAD" cannot be added \(eDuplicateKey\)' 'style WCAD'
case_ "model space in itself" 1 'cannot add to model space \(eSelfReference\)$' 'insert v 0,0,0 *Model_Space'
case_ "no such block" 1 'no block named "NOPE"$' 'insert v 0,0,0 NOPE'
case_ "no such field" 1 'no pipe field named "Nope"' 'set p Nope 1'
case_ "length while it follows the ends" 0 'warning: Length follows the end points while Override is 0' 'set p Length 5'
case_ "length text" 0 'warning: StrLength is made from Length' 'set p StrLength abc'
case_ "had-xdata flag" 0 'warning: HadXdata keeps its value' 'set p HadXdata true'
case_ "diameter the size table lacks" 0 'warning: the size table has no row for this diameter; its label reads \?' 'set p Diameter 31'

# What the module did is unchanged: the refused colour and the ignored length stay as they were,
# Diameter 31 through the field setter is taken, and Length is the user's once Override is set.
printf '%s\nset p Length 5\nset p Diameter 31\nget p Length TextColor Diameter StrDiam\nset p Override 1 Length 5\nget p Length\n' \
  "$preamble" >"$work/kept.txt"
"$cadhost" run "$work/kept.txt" >"$work/out" 2>/dev/null
printf 'Length = 120\nTextColor = 7\nDiameter = 31\nStrDiam =   ?\nLength = 5\n' >"$work/expected"
diff -u "$work/expected" "$work/out" || { echo "FAIL the fields after refusals and warnings"; fail=1; }

# A refusal in the middle leaves what was saved before it.
printf '%s\nsave %s/before.cadb\nset p TextColor 999\nsave %s/after.cadb\n' "$preamble" "$work" "$work" >"$work/stop.txt"
"$cadhost" run "$work/stop.txt" >/dev/null 2>&1
[ -s "$work/before.cadb" ] && [ ! -e "$work/after.cadb" ] || { echo "FAIL the run did not stop at the refusal"; fail=1; }
exit $fail
