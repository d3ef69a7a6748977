#!/usr/bin/env bash
# Builds every benchmark program of bench/ in a release build (BUILD, default build/release), runs
# each once and prints one table: program, figure, value. Google Benchmark programs give one row
# per benchmark (real time per iteration, and their counters); the plain programs (bench_game,
# bench_render) give one row per figure they print. The raw output of each program is kept in
# BUILD/bench/<program>.txt. Runs on a shared machine are noisy: compare figures from one run.
# Usage: scripts/bench.sh [BUILD]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
mapfile -t programs < <(sed -n 's/^add_executable(\(bench_[a-z_]*\) .*/\1/p' bench/*/CMakeLists.txt bench/*/*/CMakeLists.txt | sort)
cmake --build "$build" -j 6 --target "${programs[@]}" >/dev/null
out=$build/bench
mkdir -p "$out"
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen}
status=0
for program in "${programs[@]}"; do
  binary=$(find "$build/bench" -type f -name "$program" -perm -u+x | head -1)
  if grep -qh "target_link_libraries($program .*benchmark::benchmark" bench/*/CMakeLists.txt bench/*/*/CMakeLists.txt; then
    "$binary" --benchmark_format=csv >"$out/$program.csv" 2>"$out/$program.txt" || status=1
  else
    "$binary" >"$out/$program.txt" 2>&1 || status=1
  fi
done
python3 - "$out" "${programs[@]}" <<'EOF'
import csv, os, re, sys
out, programs = sys.argv[1], sys.argv[2:]
rows = []
for program in programs:
    table = os.path.join(out, program + ".csv")
    if os.path.exists(table):
        with open(table) as f:
            lines = f.readlines()
        # Log lines a program prints among Google Benchmark's rows are not part of the table.
        header = next((i for i, l in enumerate(lines) if l.startswith("name,")), len(lines))
        lines = lines[header:header + 1] + [l for l in lines[header + 1:] if l.startswith('"')]
        for r in csv.DictReader(lines):
            if r.get("error_occurred") == "true":
                rows.append((program, r["name"], "error: " + r.get("error_message", "")))
                continue
            value = f'{float(r["real_time"]):.4g} {r["time_unit"]}'
            known = {"name", "iterations", "real_time", "cpu_time", "time_unit", "bytes_per_second",
                     "items_per_second", "label", "error_occurred", "error_message"}
            extra = [f"{k}={float(v):.4g}" for k, v in r.items() if k not in known and v]
            if r.get("label"):
                extra.append(r["label"])
            if r.get("items_per_second"):
                extra.append(f'{float(r["items_per_second"]):.4g} items/s')
            rows.append((program, r["name"], "  ".join([value] + extra)))
        continue
    with open(os.path.join(out, program + ".txt")) as f:
        for line in f:
            line = line.rstrip()
            # bench_game's table: figure, measured value, budget (columns two or more spaces apart).
            cells = re.split(r"\s{2,}", line.strip())
            if len(cells) >= 2 and re.match(r"^[\d.]+( \w+)?$", cells[1]):
                budget = f"  (budget {cells[2]})" if len(cells) > 2 else ""
                rows.append((program, cells[0], cells[1] + budget))
            elif re.search(r"\d", line) and (":" not in line or "ms" in line) and "level" not in line.lower():
                rows.append((program, line.strip(), ""))
width = [max(len(r[i]) for r in rows + [("program", "figure", "value")]) for i in range(2)]
print(f'{"program":<{width[0]}}  {"figure":<{width[1]}}  value')
for program, figure, value in rows:
    print(f"{program:<{width[0]}}  {figure:<{width[1]}}  {value}")
EOF
exit $status
