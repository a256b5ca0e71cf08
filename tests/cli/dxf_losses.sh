#!/usr/bin/env bash
# A DXF save says which pipe fields the document lost, and docs/file-format.md names the same
# fields: every field set away from its default, saved to DXF, is either carried or reported.
set -uo pipefail
. "$(dirname "$0")/cli_common.bash" "$@"
source=$2

cat >"$work/all.txt" <<'SCRIPT'
setup
pipe a 0,0,0 100,0,0 2
line m 0,0,0 1,1,0
set a Override 1 Length 90 SpCutBack 1 EpCutBack 1 SpTakeOut 1 EpTakeOut 1 SpIsTBM 0 EpIsTBM 0 SpVect 1,0,0 EpVect 1,0,0
set a SpFit m EpFit m HydErr m DefLineId m TextStyle WCAD RNSymbol 2 RNSymbolRot 1 IsCompGEN 1 PipeType t SectionId s
set a DisplayInfo d ShowDispInfo 1 AdditionalCalcReference x ShowACR 1 AdditionalListReference y ShowALR 1 SpEndPrep g
set a EpEndPrep h C_Factor 120 IPValue 1 HeadsFed 2 Rise 1 Run 1 ReadyToElevate 1 ElevationDetMethod 1 SwapEnds 1
set a GolfScore 1 hColor 3 PipeNumber 5 PipeColor red IsCoupling true IsNonFlowing true Line_Main 1 Version 6
set a Diameter 3 TextColor 3 DiamVisible 1 LenVisible 0 IsRN 3 RNTextRot 30 StrDiamHeight 9 StrLenWidth 0.7
save all.dxf
SCRIPT
"$cadhost" run "$work/all.txt" --out "$work" >/dev/null 2>"$work/err" || { echo "FAIL the script: $(cat "$work/err")"; exit 1; }
[ "$(wc -l <"$work/err")" -eq 1 ] || { echo "FAIL one note per save:"; cat "$work/err"; fail=1; }
lost=$(sed -n 's/.*1 of 1 pipes lose fields DXF does not carry: //p' "$work/err" | sed 's/ (1)//g' | tr -d ',')
[ -n "$lost" ] || { echo "FAIL no loss reported"; exit 1; }
section=$(awk '/^### What a pipe.s DXF part carries/,/^### Reading DXF/' "$source/docs/file-format.md" | tr '\n' ' ')
carried=${section%%A pipe read from DXF*}
notCarried=${section#*A pipe read from DXF}
for field in $lost; do
  grep -qw "$field" <<<"$notCarried" || { echo "FAIL $field is lost but the document's list lacks it"; fail=1; }
done
# What the pipe's DXF part carries comes back: none of it is reported.
for field in StartPoint EndPoint Diameter Length CutLength TextColor DiamVisible LenVisible IsRN RNTextRot StrDiamHeight StrLenWidth; do
  grep -qw "$field" <<<"$lost" && { echo "FAIL $field is carried but reported lost"; fail=1; }
  grep -qw "$field" <<<"$carried" || { echo "FAIL the document does not name $field as carried"; fail=1; }
done
[ "$(wc -w <<<"$lost")" -ge 40 ] || { echo "FAIL only $(wc -w <<<"$lost") fields reported"; fail=1; }
[ $fail -eq 0 ] && echo "DXF losses reported and documented: $(wc -w <<<"$lost") fields"
exit $fail
