#!/usr/bin/env bash
# Builds two commits (a release of the game executable, one after the other in one temporary
# worktree, so the second build compiles only what differs) and compares the traces of
# `altrix --headless --autoplay LEVELS` run with the same seed, wall-clock start and a fresh data
# folder in which the privacy terms were agreed to before. Prints "same trace" or the first records
# that differ, and exits 1 when the traces differ. The traces stay in build/release of the worktree.
#   usage: scripts/trace-diff.sh A B [LEVELS (default 5)]
#   TRACE_DIFF_DIR: the worktree; its build/release holds the build and the traces
#   (default $TMPDIR/altrix-trace-diff)
set -euo pipefail
if [[ $# -lt 2 ]]; then
  sed -n '2,8p' "$0"
  exit 2
fi
cd "$(dirname "$0")/.."
levels=${3:-5}
worktree=${TRACE_DIFF_DIR:-${TMPDIR:-/tmp}/altrix-trace-diff}
if [[ ! -d $worktree ]]; then git worktree add --detach -q "$worktree" "$1"; fi
# The layout of a release tree (build/release in the worktree) lets a shared compiler cache serve
# what other checkouts compiled before.
dir=$worktree/build/release

# Writes the trace of commit $1 to $2.
trace_of() {
  git -C "$worktree" checkout --detach -q "$1"
  cmake -S "$worktree" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  if ! cmake --build "$dir" -j "${JOBS:-4}" --target altrix >"$dir/build.log" 2>&1; then
    echo "trace-diff: $1 does not build ($dir/build.log)" >&2
    exit 2
  fi
  rm -rf "$dir/trace-data"
  "$dir/app/altrix" --headless --autoplay "$levels" --seed 7 --epoch-ms 1767225600000 \
    --data-dir "$dir/trace-data" --set st_key_privacy_panel=1 --trace "$2" >"$2.out" 2>&1 ||
    echo "trace-diff: the game of $1 exited with status $? ($2.out)" >&2
}

# libcurl's error texts carry the milliseconds a failed request took, which no two runs share.
masked() { sed -E 's/ after [0-9]+ ms: / after _ ms: /' "$1"; }

a=$(git rev-parse --short "$1")
b=$(git rev-parse --short "$2")
trace_of "$a" "$dir/a-$a.jsonl"
trace_of "$b" "$dir/b-$b.jsonl"
records=$(wc -l <"$dir/a-$a.jsonl")
if cmp -s "$dir/a-$a.jsonl" "$dir/b-$b.jsonl"; then
  echo "same trace: $a $b ($records records, byte for byte)"
elif cmp -s <(masked "$dir/a-$a.jsonl") <(masked "$dir/b-$b.jsonl"); then
  echo "same trace: $a $b ($records records, apart from libcurl's elapsed milliseconds)"
else
  echo "traces differ: $a $b ($dir/a-$a.jsonl, $dir/b-$b.jsonl)"
  diff <(masked "$dir/a-$a.jsonl") <(masked "$dir/b-$b.jsonl") | head -20
  exit 1
fi
