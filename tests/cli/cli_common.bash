# What the end-to-end runs share, sourced after their `set` line with the run's own arguments
# (BUILD [SOURCE]): the program under test, a scratch folder removed at exit, and the failure
# flag each run exits with.
build=$1
cadhost="$build/app/cadhost"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0

# expect_error NAME PATTERN COMMAND...: non-zero status, exactly one stderr line matching PATTERN.
expect_error() {
  local name=$1 pattern=$2
  shift 2
  "$@" >"$work/out" 2>"$work/err"
  local status=$?
  local lines
  lines=$(wc -l <"$work/err")
  if [ $status -eq 0 ] || [ "$lines" -ne 1 ] || ! grep -qE -e "$pattern" "$work/err"; then
    echo "FAIL $name: status $status, stderr:"; cat "$work/err"; fail=1
  else
    echo "ok   $name: $(cat "$work/err")"
  fi
}
