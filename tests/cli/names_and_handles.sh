#!/usr/bin/env bash
# Objects by name, by handle written #2C next to comments, by layer and by kind; names made in
# one script are found by a later one that opens the saved drawing (.cadb and DXF).
set -uo pipefail
. "$(dirname "$0")/cli_common.bash" "$@"

# expect NAME EXPECTED-STDOUT: runs $work/s.txt and compares its standard output.
expect() {
  local name=$1
  if ! "$cadhost" run "$work/s.txt" --out "$work" >"$work/out" 2>"$work/err"; then
    echo "FAIL $name: $(cat "$work/err")"; fail=1
  elif ! diff -u <(printf '%s' "$2") "$work/out"; then
    echo "FAIL $name"; fail=1
  else
    echo "ok   $name"
  fi
}

cat >"$work/s.txt" <<'SCRIPT'
# a comment line; the handle below is not one
setup
pipe main 0,0,0 480,0,0 4 main   # a comment after a command
pipe branch 120,0,0 120,240,0 1.25
pipe riser 120,240,0 120,240,-14 1
set riser IsRN 2
line ground 0,0,0 0,0,-100
get #17 Diameter #
list #17 # only the main is listed
get kind:main Diameter
get kind:line Diameter
get kind:riser IsRN
get kind:DN Diameter
state layer:0
save names.cadb
save names.dxf
SCRIPT
expect "handles beside comments and selections" "Diameter = 4

                  ZIRUZUVOD        Layer: \"ZUZAREVOVA\"
                            Space: Model space
                   Handle = 17
                         Diameter: 4.000000 
                      Start Point: X = 0.0000   , Y = 0.0000   , Z = 0.0000   
                        Mid Point: X = 240.0000 , Y = 0.0000   , Z = 0.0000   
                        End Point: X = 480.0000 , Y = 0.0000   , Z = 0.0000   
#17: Diameter = 4
#18: Diameter = 1.25
#19: IsRN = 2
#19: Diameter = 1
#1A: present
"

for drawing in names.cadb names.dxf; do
  printf 'open %s/%s\nget main Diameter\nget branch Diameter\nstate ground\nerase ground\nstate ground\n' "$work" "$drawing" >"$work/s.txt"
  expect "names read back from $drawing" "Diameter = 4
Diameter = 1.25
ground: present
ground: erased
"
done

# Selections that fit nothing, or more than a command takes, are errors, not silence; so are
# names that would read as a handle or a selection.
for line in 'get #FFFF Diameter|no object with handle FFFF' 'get kind:UP Diameter|no pipe of kind "UP"' \
            'get layer:NOPE Diameter|no entity on layer "NOPE"' 'grips kind:line|"kind:line" selects 2 objects; this command takes one' \
            'get #17|usage: get OBJECTS FIELD' 'pipe #5 0,0,0 1,0,0 2|"#5" cannot be a name' \
            'copy a kind:main|"kind:main" cannot be a name'; do
  printf 'setup\npipe a 0,0,0 1,0,0 2\npipe b 0,0,0 0,1,0 2\n%s\n' "${line%%|*}" >"$work/s.txt"
  if "$cadhost" run "$work/s.txt" >/dev/null 2>"$work/err" || ! grep -qF "s.txt:4: ${line##*|}" "$work/err"; then
    echo "FAIL ${line%%|*}: $(cat "$work/err")"; fail=1
  else
    echo "ok   ${line%%|*}: $(cat "$work/err")"
  fi
done
exit $fail
