#!/usr/bin/env bash
# installed_layout.sh BUILD_DIR EXECUTABLE: runs the built executable, then installs the build into a
# fresh prefix and runs the installed one. Each run, by a player who agreed to the privacy terms
# before, must reach the main screen without a missing asset.
set -euo pipefail
build=$1
built=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

reaches_main_screen() {
  local exe=$1 name=$2
  "$exe" --headless --frames 240 --seed 3 --epoch-ms 1700000000000 --data-dir "$work/$name-data" \
    --set st_key_privacy_panel=1 \
    --trace "$work/$name.jsonl" >"$work/$name.out" 2>&1 || { echo "$name: exit $?"; cat "$work/$name.out"; return 1; }
  if grep -q 'missing asset' "$work/$name.jsonl"; then
    echo "$name: missing assets"; grep 'missing asset' "$work/$name.jsonl" | head; return 1
  fi
  grep -q '"MainUIPanel"' "$work/$name.jsonl" || { echo "$name: the main screen never opened"; return 1; }
}

reaches_main_screen "$built" build-tree
cmake --install "$build" --prefix "$work/prefix" >/dev/null
# The installed data are copies, not the build tree's links.
for folder in assets generated java; do
  [[ -d "$work/prefix/share/altrix/$folder" && ! -L "$work/prefix/share/altrix/$folder" ]] ||
    { echo "installed: share/altrix/$folder is missing or a link"; exit 1; }
done
reaches_main_screen "$work/prefix/bin/altrix" installed
echo "the game starts from the build tree and from an installed prefix"
