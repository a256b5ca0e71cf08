#!/usr/bin/env bash
# docs/commands.md has a row for every command the program and its scripts know, and no row for
# a command they do not know.
set -uo pipefail
build=$1
source=$2
cadhost="$build/app/cadhost"
doc="$source/docs/commands.md"
fail=0

# compare WHAT PROGRAM-LIST DOCS-LIST
compare() {
  local missing extra
  missing=$(comm -23 <(sort -u <<<"$2") <(sort -u <<<"$3"))
  extra=$(comm -13 <(sort -u <<<"$2") <(sort -u <<<"$3"))
  [ -z "$missing" ] || { echo "FAIL $1 without a row: $missing"; fail=1; }
  [ -z "$extra" ] || { echo "FAIL rows for unknown $1: $extra"; fail=1; }
  [ -n "$missing$extra" ] || echo "ok   $1: $(wc -l <<<"$2") documented"
}

program=$("$cadhost" bogus 2>&1 | sed 's/.*(commands: \(.*\))/\1/' | tr -d ' ' | tr ',' '\n')
documented=$(sed -n '1,/^## Output/p' "$doc" | grep -oE '^\| `cadhost [a-z]+' | awk '{print $3}' | grep -v '^help$')
compare "program commands" "$program" "$documented"

script=$("$cadhost" run <(echo help) 2>/dev/null | awk '{print $1}')
# The first cell of every table row of the script section names commands in code spans.
documented=$(sed -n '/^## Scripts/,/^## The pipe schedule/p' "$doc" | grep -E '^\| `' | sed 's#\\|#/#g' | cut -d'|' -f2 |
  grep -oE '`[a-z]+[^`]*`' | sed 's/`//g' | awk '{print $1}')
# Rows of the selection, riser-code and layer tables name no commands.
documented=$(grep -vE '^(NAME|layer:NAME|kind:K|#2C|SPRK|SPRNK2|WPIPESCGEN|ZUZAREVOVA|RN|DN|UP|TWIN_)' <<<"$documented" | grep -vE '^[0-9]')
compare "script commands" "$script" "$documented"
exit $fail
