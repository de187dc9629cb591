#!/usr/bin/env bash
# Reads every #include of src/ (a header belongs to the folder that holds it)
# and fails naming each include that breaks the layering:
# - Platform, Foundation and Base include nothing of the kits, features, App or Tour;
# - a kit (ChatKit, Live/Effects) includes no feature;
# - a feature never includes another feature's screen, view or cell
#   (*View.h, *ViewController.h, *Controller.h, *Cell.h);
# - what a feature includes of another feature is named in its README.md;
# - no two features include each other.
# A feature is a folder under src/ with its subfolders (Live/Chat is Live);
# App and Tour stand above them all.
set -uo pipefail
cd "$1/src" || exit 1

# layer <folder> <variable>: lower, kit, feature:<name> or top into the variable.
layer() {
  case "$1" in
    Platform | Platform/* | Foundation | Foundation/* | Base) printf -v "$2" lower ;;
    ChatKit | Live/Effects) printf -v "$2" kit ;;
    App | Tour) printf -v "$2" top ;;
    *) printf -v "$2" '%s' "feature:${1%%/*}" ;;
  esac
}

declare -A folderOf
while IFS= read -r header; do
  name="${header##*/}"
  [ -z "${folderOf[$name]:-}" ] && folderOf[$name]="${header%/*}"
done < <(find . -name '*.h' -printf '%P\n' | sort)

declare -A pairs
violations=()
count=0
while IFS=: read -r file _ included; do
  file="${file#./}"
  name="${included##*/}"
  to="${folderOf[$name]:-}"
  [ -z "$to" ] && continue
  from="${file%/*}"
  [ "$from" = "$to" ] && continue
  count=$((count + 1))
  layer "$from" fromLayer
  layer "$to" toLayer
  case "$fromLayer" in
    lower)
      [ "$toLayer" != lower ] && violations+=("$file includes $name ($to): the layers below the features include none of them") ;;
    kit)
      [ "${toLayer%%:*}" = feature ] || [ "$toLayer" = top ] \
        && violations+=("$file includes $name ($to): a kit includes no feature") ;;
    feature:*)
      case "$toLayer" in
        top) violations+=("$file includes $name ($to): a feature includes nothing of App or Tour") ;;
        feature:*)
          [ "$fromLayer" = "$toLayer" ] && continue
          pairs["${fromLayer#feature:} ${toLayer#feature:}"]=1
          case "$name" in
            *View.h | *ViewController.h | *Controller.h | *Cell.h)
              violations+=("$file includes $name ($to): another feature's screen, view or cell opens through LQRouter or is plugged in by App") ;;
          esac
          readme="${from%%/*}/README.md"
          grep -qs -- "${name%.h}" "$readme" \
            || violations+=("$file includes $name ($to): not named in $readme") ;;
      esac ;;
  esac
done < <(grep -rHo --include='*.h' --include='*.cpp' '^#include "[^"]*"' . | sed 's/:#include "\(.*\)"$/:x:\1/')

for pair in "${!pairs[@]}"; do
  read -r a b <<<"$pair"
  [[ "$a" < "$b" ]] && [ -n "${pairs["$b $a"]:-}" ] \
    && violations+=("$a and $b include each other")
done

echo "$count includes across folders read, ${#violations[@]} against the layering"
if [ "${#violations[@]}" -gt 0 ]; then
  printf '  %s\n' "${violations[@]}" | sort
  exit 1
fi
