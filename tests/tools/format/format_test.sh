#!/usr/bin/env bash
# Fails naming each C++ file under src, tests, tools and bench that is off the style.
set -uo pipefail
clang_format="$1"
cd "$2" || exit 1
mapfile -d '' files < <(find src tests tools bench -type f \( -name '*.cpp' -o -name '*.h' \) -print0 | sort -z)
# One clang-format per batch of files; each finding names its file.
off="$(printf '%s\0' "${files[@]}" | xargs -0 -n 200 -P 4 "$clang_format" --dry-run -Werror 2>&1 \
  | sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: error:.*/\1/p' | sort -u)"
count=0
[ -n "$off" ] && count=$(wc -l <<<"$off")
echo "${#files[@]} files read, $count off the style"
if [ "$count" -gt 0 ]; then
  sed 's/^/  /' <<<"$off"
  echo "run: clang-format -i <file>"
  exit 1
fi
