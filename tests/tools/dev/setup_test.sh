#!/usr/bin/env bash
# ./dev setup on a machine whose dpkg knows no package, and on one that has
# them all, with stand-ins for dpkg-query, dpkg and apt-get on PATH.
repo="$1"
source "$(dirname "$0")/checks.sh"

packages="$(grep -vE '^\s*(#|$)' "$repo/scripts/packages.txt")"

# knows: none | all | <file of known packages>; apt: ok | unknown-<package> | offline
stand_ins() {
  local bin="$1" knows="$2" apt="$3"
  mkdir -p "$bin"
  cat >"$bin/dpkg-query" <<SH
#!/usr/bin/env bash
# Answers for the packages it knows, complains of the others and then exits 1.
status=0
for a in "\$@"; do
  case "\$a" in -*|'\${Package}'*) continue ;; esac
  if [ "$knows" = all ]; then echo "\$a install ok installed"
  else echo "dpkg-query: no packages found matching \$a" >&2; status=1; fi
done
exit \$status
SH
  printf '#!/bin/sh\nexit 0\n' >"$bin/dpkg"
  cat >"$bin/apt-get" <<SH
#!/usr/bin/env bash
echo "\$*" >>"$bin/apt.log"
case "$apt" in
  offline) case " \$* " in *" update "*) echo "E: Could not resolve host" >&2; exit 100 ;; esac ;;
  unknown-*) case " \$* " in *" install "*) echo "E: Unable to locate package ${apt#unknown-}"; exit 100 ;; esac ;;
esac
exit 0
SH
  chmod +x "$bin"/*
}

run_setup() { # run_setup <bin> -> stdout+stderr in <bin>/out, status in <bin>/status
  local bin="$1"
  (cd "$repo" && PATH="$bin:$PATH" ./dev setup) >"$bin/out" 2>&1
  echo $? >"$bin/status"
}

# A fresh machine: every package of the list is asked for, in one install.
stand_ins "$work/fresh" none ok
run_setup "$work/fresh"
check "fresh machine: exit 0" [ "$(cat "$work/fresh/status")" = 0 ]
check "fresh machine: one update" [ "$(grep -cw update "$work/fresh/apt.log")" = 1 ]
check "fresh machine: one install" [ "$(grep -cw install "$work/fresh/apt.log")" = 1 ]
install_line="$(grep -w install "$work/fresh/apt.log" || true)"
missing_from_install=""
for p in $packages; do
  grep -qw -- "$p" <<<"$install_line" || missing_from_install+=" $p"
done
check "fresh machine: every listed package asked for (missing:$missing_from_install)" [ -z "$missing_from_install" ]
check "fresh machine: says what it installs" grep -q "dev: installing" "$work/fresh/out"

# Everything there: nothing asked of apt-get.
stand_ins "$work/all" all ok
run_setup "$work/all"
check "all installed: exit 0" [ "$(cat "$work/all/status")" = 0 ]
check "all installed: apt-get not called" [ ! -e "$work/all/apt.log" ]

# A package apt does not know: named, non-zero.
stand_ins "$work/unknown" none unknown-libnothing-dev
run_setup "$work/unknown"
check "unknown package: non-zero" [ "$(cat "$work/unknown/status")" != 0 ]
check "unknown package: named on stderr" grep -q "cannot find the package(s): libnothing-dev" "$work/unknown/out"

# No network: the sources could not be reached.
stand_ins "$work/offline" none offline
run_setup "$work/offline"
check "offline: non-zero" [ "$(cat "$work/offline/status")" != 0 ]
check "offline: says the sources could not be reached" grep -q "could not be reached" "$work/offline/out"

[ $failures -eq 0 ] || { echo "$failures check(s) failed"; exit 1; }
