# Shared by the ./dev tests: a scratch folder removed at exit, and check,
# which prints ok or FAILED for one condition and counts the failures.
set -uo pipefail
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0
check() { # check <what> <condition...>
  local what="$1"; shift
  if "$@"; then echo "ok: $what"; else echo "FAILED: $what"; failures=$((failures + 1)); fi
}
