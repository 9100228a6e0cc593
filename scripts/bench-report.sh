#!/usr/bin/env bash
# The report at a district's scale: records per second and peak memory of `zorvin --report` at
# 10 k, 100 k and 1 M records, against a streaming `jq` group-by and `cat` on the same files in
# the same run; and the same report with the portable reader (the one the web page falls back
# to without simdjson's source) natively.
# Usage: scripts/bench-report.sh [--sizes="10000 100000 1000000"] [--before=ZORVIN_BINARY]
# (--before adds a column of an earlier build's --report, measured in the same run.)
# It builds two releases in build-bench-report/ (with simdjson, and without it; BENCH_JOBS
# compile jobs, 6 by default). The files are made once, from real --results lines of headless
# runs of the sample passages, and kept there.
set -euo pipefail
cd "$(dirname "$0")/.."
sizes="10000 100000 1000000"
before=""
for arg in "$@"; do
  case $arg in
    --sizes=*) sizes=${arg#--sizes=} ;;
    --before=*) before=${arg#--before=} ;;
    *) echo "usage: scripts/bench-report.sh [--sizes=\"N...\"] [--before=BINARY]" >&2; exit 2 ;;
  esac
done
work=build-bench-report
mkdir -p "$work"
for kind in fast portable; do
  simd=ON; [ $kind = portable ] && simd=OFF
  cmake -S . -B "$work/$kind" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZORVIN_TESTS=OFF \
        -DZORVIN_WINDOW=OFF -DZORVIN_SIMDJSON=$simd >/dev/null
  cmake --build "$work/$kind" --target zorvin -j "${BENCH_JOBS:-6}" >/dev/null
done
bin=$work/fast/src/zorvin
portable=$work/portable/src/zorvin
command -v jq >/dev/null || { echo "jq is needed (apt-get install -y jq)" >&2; exit 1; }

# Real lines: each sample passage worked through with answers drawn at random, and left early.
seed=$work/seed.jsonl
if [ ! -s "$seed" ]; then
  rm -f "$seed"
  for passage in 0 1 2; do
    for run in 1 2 3 4 5; do
      python3 - "$passage" "$run" > "$work/keys" <<'PY'
import random, sys
passage, run = int(sys.argv[1]), int(sys.argv[2])
random.seed(passage * 10 + run)
keys = ["a", "a", "a"] + ["Down"] * passage + ["Enter"]
if run == 5:
    keys += ["1", "a", "Esc", "F", "a"]
else:
    for _ in range(120):
        keys += [random.choice("123"), "a"]
    keys += ["k"]
keys += ["Esc", "F"]
print(" ".join(keys))
PY
      "$bin" --display=headless --keys="$work/keys" --screen=/dev/null --results="$seed" \
        --pupil=seed content/passages || true
    done
  done
fi

# Seconds of CPU (user + system) and peak memory in MB of a command, its output thrown away;
# the elapsed seconds of the last one measured in $work/elapsed.
measure() {
  /usr/bin/time -f "%U %S %M %e" -o "$work/time" "$@" >/dev/null 2>"$work/stderr" || true
  read -r user sys kb elapsed < "$work/time"
  echo "$elapsed" > "$work/elapsed"
  python3 -c "print('%.2f %.1f' % ($user + $sys, $kb / 1024))"
}

printf '| records (file size) |%s --report CPU, peak (elapsed) | records/s | --report --csv | portable reader | streaming jq group-by passage | cat > /dev/null |\n' \
  "${before:+ before: --report |}"
printf '|---|%s---|---|---|---|---|---|\n' "${before:+---|}"
for n in $sizes; do
  file=$work/records-$n.jsonl
  [ -s "$file" ] || python3 bench/report-data.py "$seed" "$n" "$file"
  mb=$(python3 -c "import os; print('%.1f' % (os.path.getsize('$file') / 1e6))")
  old=""
  if [ -n "$before" ]; then
    read -r bcpu bmem < <(measure "$before" --report "$file")
    old=" $bcpu s, $bmem MB |"
  fi
  read -r rcpu rmem < <(measure "$bin" --report "$file")
  rwall=$(cat "$work/elapsed")
  read -r ccpu cmem < <(measure "$bin" --report --csv "$file")
  read -r pcpu pmem < <(measure "$portable" --report "$file")
  # Grouped by passage: jq 1.6 copies an object for every update, so a group by pupil (tens of
  # thousands of keys) would measure that instead of reading.
  read -r jcpu jmem < <(measure jq -n -c 'reduce inputs as $r ({};
      .[$r.file].n += 1 | .[$r.file].grades += $r.grade)' "$file")
  start=$(date +%s%N); cat "$file" > /dev/null; end=$(date +%s%N)
  rate=$(python3 -c "print('{:,}'.format(int($n / max($rcpu, 0.005))))")
  printf '| %s (%s MB) |%s %s s, %s MB (%s s) | %s | %s s, %s MB | %s s, %s MB | %s s, %s MB | %s ms |\n' \
    "$(python3 -c "print('{:,}'.format($n))")" "$mb" "$old" "$rcpu" "$rmem" "$rwall" "$rate" "$ccpu" "$cmem" \
    "$pcpu" "$pmem" "$jcpu" "$jmem" "$(( (end - start) / 1000000 ))"
done
