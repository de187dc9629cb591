#!/usr/bin/env bash
# Fails naming each C++ file under src, tests, tools and bench that is off the style.
set -uo pipefail
clang_format="$1"
cd "$2" || exit 1
files=()
while IFS= read -r -d '' f; do files+=("$f"); done < <(
  find src tests tools bench -type f \( -name '*.cpp' -o -name '*.h' \) -print0 | sort -z)
off=()
for f in "${files[@]}"; do
  "$clang_format" --dry-run -Werror "$f" >/dev/null 2>&1 || off+=("$f")
done
echo "${#files[@]} files read, ${#off[@]} off the style"
if [ ${#off[@]} -gt 0 ]; then
  printf '  %s\n' "${off[@]}"
  echo "run: clang-format -i <file>"
  exit 1
fi
