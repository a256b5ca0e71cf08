#!/usr/bin/env bash
# Every command's error path: one line on standard error naming the file and the place, a
# non-zero status, and no file changed.
set -uo pipefail
. "$(dirname "$0")/cli_common.bash" "$@"

printf 'setup\npipe a 0,0,0 10,0,0 2\nsave %s/kept.cadb\nfrobnicate\nsave %s/never.cadb\n' "$work" "$work" >"$work/unknown.txt"
expect_error "unknown command" "unknown.txt:4: unknown command \"frobnicate\"" "$cadhost" run "$work/unknown.txt"
[ -f "$work/kept.cadb" ] || { echo "FAIL the save before the error should stay"; fail=1; }
[ ! -e "$work/never.cadb" ] || { echo "FAIL nothing after the error may run"; fail=1; }

printf 'pipe a 0,0,0 10,0,0 two\n' >"$work/number.txt"
expect_error "bad number" "number.txt:1: bad number for diameter: \"two\"" "$cadhost" run "$work/number.txt"
printf 'pipe a 0,0 10,x 2\n' >"$work/point.txt"
expect_error "bad point" "point.txt:1: bad number for end" "$cadhost" run "$work/point.txt"
printf 'erase nothing\n' >"$work/name.txt"
expect_error "missing object" "name.txt:1: no object named \"nothing\"" "$cadhost" run "$work/name.txt"
printf 'pipe a 0,0,0 10,0,0 31\n' >"$work/diameter.txt"
expect_error "diameter above 30" "diameter.txt:1: .*eInvalidInput" "$cadhost" run "$work/diameter.txt"
printf 'open %s/absent.cadb\n' "$work" >"$work/open.txt"
expect_error "open a missing drawing" "open.txt:1: .*absent.cadb" "$cadhost" run "$work/open.txt"
expect_error "missing script" "nosuch.txt: cannot be read" "$cadhost" run "$work/nosuch.txt"

expect_error "list a missing file" "absent.cadb" "$cadhost" list "$work/absent.cadb"
expect_error "render a missing file" "absent.dxf" "$cadhost" render "$work/absent.dxf" --view plan -o "$work/x.png"
expect_error "render an unknown view" "--view sideways" "$cadhost" render "$work/kept.cadb" --view sideways -o "$work/x.png"
expect_error "convert to an unknown ending" "x.txt: not a drawing" "$cadhost" convert "$work/kept.cadb" "$work/x.txt"

# A damaged drawing: one flipped byte near the end names its record; the file stays as it was.
cp "$work/kept.cadb" "$work/damaged.cadb"
size=$(stat -c %s "$work/damaged.cadb")
printf '\xff' | dd of="$work/damaged.cadb" bs=1 seek=$((size - 40)) conv=notrunc status=none
before=$(sha256sum "$work/damaged.cadb")
expect_error "damaged drawing" "damaged.cadb.*record" "$cadhost" list "$work/damaged.cadb"
expect_error "convert a damaged drawing" "damaged.cadb" "$cadhost" convert "$work/damaged.cadb" "$work/out.dxf"
[ "$before" = "$(sha256sum "$work/damaged.cadb")" ] || { echo "FAIL the damaged file was changed"; fail=1; }
[ ! -e "$work/out.dxf" ] || { echo "FAIL a failed convert wrote its output"; fail=1; }

exit $fail
