#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (fuzz/) and runs each for SECONDS (default 300) on the
# committed seed corpus in fuzz/corpus/<target>, as many side by side as there are cores. New
# inputs that libFuzzer finds interesting go to build/fuzz/corpus/<target>, crashes and leaks to
# build/fuzz/crashes/<target>; either fails the run. Add the inputs of a fixed fault to
# fuzz/corpus/<target>. ./test runs this for a few seconds.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-300}
cmake -S fuzz -B build/fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ >/dev/null
if ! cmake --build build/fuzz -j "$(nproc)" >build/fuzz/build.log 2>&1; then
  echo "fuzz: the targets do not build (build/fuzz/build.log):"
  grep -m 20 -A 5 "error" build/fuzz/build.log
  exit 1
fi
# libFuzzer checks for leaks as well: an input whose parse leaks fails the run like a crash.
export ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1
# Runs one target and writes its report to build/fuzz/<target>.report, so that targets can run
# side by side (libFuzzer keeps one core busy) and still report in order.
fuzz_one() {
  local seeds=$1 target log
  target=$(basename "$seeds")
  mkdir -p "build/fuzz/corpus/$target" "build/fuzz/crashes/$target"
  log="build/fuzz/$target.log"
  if build/fuzz/fuzz_"$target" -max_total_time="$seconds" -rss_limit_mb=2048 -max_len=262144 \
      -artifact_prefix="build/fuzz/crashes/$target/" "build/fuzz/corpus/$target" "$seeds" >"$log" 2>&1; then
    # The count comes from libFuzzer's closing line, "Done N runs": the recommended dictionary it
    # prints before that line can hold entries such as "#0".
    echo "fuzz $target: $(sed -n 's/^Done \([0-9]*\) runs.*/\1/p' "$log" | tail -1) executions in ${seconds} s, no fault" \
      >"build/fuzz/$target.report"
  else
    { echo "fuzz $target: FAULT (see $log and build/fuzz/crashes/$target)"; tail -30 "$log"; } \
      >"build/fuzz/$target.report"
  fi
}
targets=(fuzz/corpus/*/)
rm -f build/fuzz/*.report
for seeds in "${targets[@]}"; do
  while (( $(jobs -rp | wc -l) >= $(nproc) )); do wait -n || true; done
  fuzz_one "$seeds" &
done
wait
status=0
for seeds in "${targets[@]}"; do
  report="build/fuzz/$(basename "$seeds").report"
  if [[ ! -f $report ]]; then
    echo "fuzz $(basename "$seeds"): FAULT (no report)"
    status=1
    continue
  fi
  cat "$report"
  if head -1 "$report" | grep -q ": FAULT"; then status=1; fi
done
exit $status
