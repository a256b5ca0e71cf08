#!/usr/bin/env bash
# setup prepares a drawing as the demo's is (checked in its DXF by ezdxf), setting changes one
# named setting at once, and fields says each field's type, range and meaning.
set -uo pipefail
. "$(dirname "$0")/cli_common.bash" "$@"
unset CADHOST_PREFIX

cat >"$work/setup.txt" <<'SCRIPT'
setup
pipe a 0,0,0 10.5,0,0 2
get a StrLength
setting rounding 1.00
pipe b 0,0,0 10.5,0,0 2
get b StrLength
setup
save set.cadb
SCRIPT
"$cadhost" run "$work/setup.txt" --out "$work" >"$work/out" 2>"$work/err" || { echo "FAIL setup: $(cat "$work/err")"; fail=1; }
# Made for pipes, the drawing gives the module every layer it looks for: no note at all.
[ ! -s "$work/err" ] || { echo "FAIL notes after setup:"; cat "$work/err"; fail=1; }
# rounding 1.00 takes effect for the next pipe without reload; a second setup keeps it.
printf 'StrLength = 0-10½\nStrLength = 0-11\n' | diff -u - "$work/out" || { echo "FAIL setting"; fail=1; }
"$cadhost" --quiet convert "$work/set.cadb" "$work/set.dxf" || { echo "FAIL convert"; fail=1; }

/usr/bin/python3 - "$work/set.dxf" <<'PY' || fail=1
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
problems = []
want = {"SPRKDAT1": 5, "SPRKDAT2": 3, "SPRKDATA": 7, "SPRKDATB": 8, "SPRNK2": 4, "WPIPESCGEN": 6}
for name, color in want.items():
    if name not in doc.layers:
        problems.append(f"layer {name} missing")
    elif doc.layers.get(name).color != color or not doc.layers.get(name).dxf.plot:
        problems.append(f"layer {name}: colour {doc.layers.get(name).color}, plot {doc.layers.get(name).dxf.plot}")
if "DASHED" not in doc.linetypes:
    problems.append("no DASHED linetype")
if "WCAD" not in doc.styles:
    problems.append("no WCAD text style")
entry = doc.rootdict.get("ZiruzUvodDictionary")
texts = [v for code, v in entry.xdata.get("ZIRUZUVOD")][1:] if entry is not None and entry.has_xdata("ZIRUZUVOD") else []
if len(texts) != 17 or texts[16] != "1.00" or texts[0] != "True":
    problems.append(f"settings entry {texts}")
for p in problems:
    print("FAIL", p)
sys.exit(1 if problems else 0)
PY

# fields: name, type with range, meaning, for every field set and get know.
"$cadhost" run <(printf 'fields\n') >"$work/fields" 2>/dev/null
grep -qE '^TextColor +code -32768 to 32767 +text colour index 0 to 256' "$work/fields" || { echo "FAIL fields TextColor"; fail=1; }
grep -qE '^Length +number +length in drawing units; follows the ends while Override is 0' "$work/fields" || { echo "FAIL fields Length"; fail=1; }
grep -qE '^IsRN .*1 RN, 2 DN, 3 UP, 7 TWIN_RN, 8 TWIN_DN, 9 TWIN_UP' "$work/fields" || { echo "FAIL fields IsRN"; fail=1; }
[ "$(wc -l <"$work/fields")" -eq 70 ] || { echo "FAIL fields: $(wc -l <"$work/fields") lines"; fail=1; }

# Unknown names and units are errors.
for line in 'setting Rounding 1.00|no setting named "Rounding"' 'setup feet|setup imperial or setup metric'; do
  "$cadhost" run <(printf '%s\n' "${line%%|*}") >/dev/null 2>"$work/err" && fail=1
  grep -qF "${line##*|}" "$work/err" || { echo "FAIL ${line%%|*}: $(cat "$work/err")"; fail=1; }
done
[ $fail -eq 0 ] && echo "setup, setting and fields as documented"
exit $fail
