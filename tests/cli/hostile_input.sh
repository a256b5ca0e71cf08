#!/usr/bin/env bash
# Hostile input through the program: edits that would leave a coordinate not finite, numbers a
# DXF may not hold, saves through symbolic links and under a file-size limit.
set -uo pipefail
. "$(dirname "$0")/cli_common.bash" "$@"

printf 'setup\npipe p 0,0,0 10,0,0 2\nrotate p 1e308\nsave %s/never.cadb\n' "$work" >"$work/rotate.txt"
expect_error "rotate by 1e308" "rotate.txt:3: .*eInvalidInput" "$cadhost" run "$work/rotate.txt"
printf 'setup\npipe p 0,0,0 10,0,0 2\nmove p 1e308,0,0\nmove p 1e308,0,0\nsave %s/never.cadb\n' "$work" >"$work/move.txt"
expect_error "two moves by 1e308" "move.txt:4: .*eInvalidInput" "$cadhost" run "$work/move.txt"
[ ! -e "$work/never.cadb" ] || { echo "FAIL nothing after a refused edit may run"; fail=1; }

# A DXF number that is not finite is refused as 1e999 is, with its line.
printf 'setup\npipe p 0,0,0 10,0,0 2\nsave %s/sound.dxf\n' "$work" >"$work/save.txt"
"$cadhost" run "$work/save.txt" >/dev/null || { echo "FAIL saving the sound DXF"; fail=1; }
for word in nan -nan inf -inf 1e999; do
  # The pipe's start point: the first group 10 after its subclass marker.
  awk -v w="$word" '$0 == "ziruzUvod" { seen = 1 } seen == 1 && prev == " 10" { print w; seen = 2; prev = $0; next } { print; prev = $0 }' \
    "$work/sound.dxf" >"$work/bad.dxf"
  grep -qx -- "$word" "$work/bad.dxf" || { echo "FAIL $word was not planted"; fail=1; }
  expect_error "DXF coordinate $word" "bad.dxf: line [0-9]+: group 10: \"$word\" is not a number" "$cadhost" list "$work/bad.dxf"
done

# Saving through a link replaces the file it names and keeps the link.
mkdir "$work/real"
ln -s real/plan.cadb "$work/plan.cadb"
printf 'setup\npipe p 0,0,0 10,0,0 2\nsave %s/plan.cadb\nmove p 1,0,0\nsave %s/plan.cadb\n' "$work" "$work" >"$work/link.txt"
"$cadhost" run "$work/link.txt" >/dev/null 2>"$work/err" || { echo "FAIL saving through a link:"; cat "$work/err"; fail=1; }
if [ -L "$work/plan.cadb" ] && [ -f "$work/real/plan.cadb" ] && [ -f "$work/real/plan.cadb.bak" ]; then
  echo "ok   save through a link"
else
  echo "FAIL save through a link: $(ls -l "$work" "$work/real")"; fail=1
fi

# Under a file-size limit the save fails with one line and the program lives to say so.
printf 'setup\npipe p 0,0,0 10,0,0 2\nsave %s/small.dxf\n' "$work" >"$work/limit.txt"
expect_error "file-size limit" "small.dxf: writing the temporary file failed after [0-9]+ bytes: File too large; the previous file is unchanged" \
  bash -c "ulimit -f 1; exec \"$cadhost\" run \"$work/limit.txt\""
ls "$work" | grep -q '\.tmp' && { echo "FAIL a temporary file was left: $(ls "$work")"; fail=1; }

exit $fail
