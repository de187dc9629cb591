#!/usr/bin/env bash
# ./dev demo without a display says first what it does instead of the window,
# and scripts/demo runs every launch of the tour, telling the failed ones at
# the end; stand-ins for the client, lq-standin, cmake, dpkg-query and nginx.
repo="$1"
source "$(dirname "$0")/checks.sh"
stub() { # stub <path> <body>
  mkdir -p "$(dirname "$1")"
  printf '#!/usr/bin/env bash\n%s\n' "$2" >"$1"
  chmod +x "$1"
}

# Every package known, a build that does nothing, no lq-standin built.
bin="$work/bin"
stub "$bin/dpkg-query" 'for a in "$@"; do case "$a" in -*|\$*) ;; *) echo "$a install ok installed" ;; esac; done'
stub "$bin/cmake" 'exit 0'
stub "$bin/ffmpeg" 'exit 0'
(cd "$repo" && env -u DISPLAY -u WAYLAND_DISPLAY PATH="$bin:$PATH" LQ_BUILD_DIR="$work/empty-build" \
  ./dev demo) >"$work/dev.out" 2>&1
first="$(head -n 1 "$work/dev.out")"
check "./dev demo without a display: the first line tells of the tour ($first)" \
  grep -q "^demo: no display: .*tours itself" <<<"$first"

# scripts/demo beside a stand-in nginx helper, with a client whose first launch
# fails after a step whose own name ends in "-failed".
demo="$work/repo/scripts/demo"
mkdir -p "$work/repo/scripts" "$work/repo/resources/images"
cp "$repo/scripts/demo" "$demo"
: >"$work/repo/resources/images/LQShareImage@2x.png"
stub "$work/repo/scripts/rtmp-live" 'exit 1'
build="$work/build"
stub "$build/tools/standin/lq-standin" "echo \"\$*\" >\"$work/standin-args\"
while [ \$# -gt 0 ]; do [ \"\$1\" = --ports-file ] && echo '{\"http\": 1}' >\"\$2\"; shift; done; exec sleep 60"
stub "$build/src/App/lqclient" "echo \"\$*\" >>\"$work/launches\"
while [ \$# -gt 0 ]; do [ \"\$1\" = --tour ] && dir=\"\$2\"; shift; done
mkdir -p \"\$dir\"; touch \"\$dir/01-start-page.png\" \"\$dir/12-recharge-failed.png\"
case \"\$dir\" in *first-launch) touch \"\$dir/57-room-chat-crossfade-0.1s-failed.png\"
  echo 57-room-chat-crossfade-0.1s >\"\$dir/failed-step\"; exit 57 ;; esac"
env -u DISPLAY -u WAYLAND_DISPLAY PATH="$bin:$PATH" LQ_DEMO_PAY_OUTCOME=unconfirmed \
  "$demo" "$build" >"$work/demo.out" 2>"$work/demo.err"
status=$?
check "a failed launch: non-zero" [ $status -ne 0 ]
check "every launch ran" [ "$(grep -c -- --tour "$work/launches" 2>/dev/null)" = 3 ]
check "the failure is told at the end with its step" \
  grep -q "first-launch: step 57-room-chat-crossfade-0.1s, exit 57" "$work/demo.err"
check "one of three" grep -q "1 of 3 launches failed" "$work/demo.err"
check "the pay apps' outcome reaches lq-standin" grep -q -- "--pay-outcome unconfirmed" "$work/standin-args"

[ $failures -eq 0 ] || { cat "$work/dev.out" "$work/demo.out" "$work/demo.err"; echo "$failures check(s) failed"; exit 1; }
