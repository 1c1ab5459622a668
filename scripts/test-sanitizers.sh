#!/usr/bin/env bash
# CI with the sanitizers: builds everything with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer into build-asan/, runs the whole test suite under them, then
# runs each fuzz target for FUZZ_RUNS (20,000) inputs from the fixed seed FUZZ_SEED (1) over
# its seed corpus, so that a CI run is repeatable. Any sanitizer report,
# and any input a fuzz target fails on, fails the run. JOBS sets the parallelism,
# SANITIZER_BUILD_DIR the build folder.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
jobs=${JOBS:-$(nproc)}
fuzz_runs=${FUZZ_RUNS:-20000}
fuzz_seed=${FUZZ_SEED:-1}
build=${SANITIZER_BUILD_DIR:-build-asan}

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_CXX_COMPILER=clang++-14 -DVANDREL_FUZZ=ON >/dev/null
cmake --build "$build" --parallel "$jobs"

# Leaks are reported, except those of the system libraries listed in lsan.supp.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1
export LSAN_OPTIONS=suppressions=$root/scripts/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

(cd "$build" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$jobs")

# The fuzz targets side by side, each in a scratch folder of its own.
work=$(mktemp -d)
# fuzz_ini_file writes a scratch folder per input: in memory where there is room, so that
# its syncs cost nothing.
scratch=$(mktemp -d -p /dev/shm 2>/dev/null || mktemp -d)
trap 'rm -rf "$work" "$scratch"' EXIT
pids=()
targets=(fuzz_workbook fuzz_ini fuzz_ini_file fuzz_registry fuzz_document)
for target in "${targets[@]}"; do
  mkdir -p "$work/$target/new"
  dict=()
  [[ -f $root/fuzz/$target.dict ]] && dict=(-dict="$root/fuzz/$target.dict")
  (cd "$work/$target" && TMPDIR=$scratch exec "$root/$build/fuzz/$target" -seed="$fuzz_seed" -runs="$fuzz_runs" \
     -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 "${dict[@]}" new "$root/fuzz/corpus/$target" \
     >log 2>&1) &
  pids+=($!)
done
failed=0
for i in "${!targets[@]}"; do
  target=${targets[$i]}
  if wait "${pids[$i]}"; then
    grep -E '^(stat::number_of_executed_units|stat::peak_rss_mb|#[0-9]+ +DONE)' "$work/$target/log" | sed "s/^/$target: /"
  else
    failed=1
    echo "$target failed:" >&2
    tail -n 60 "$work/$target/log" >&2
    mkdir -p "$build/fuzz-failures"
    cp "$work/$target"/{crash,leak,timeout,oom}-* "$build/fuzz-failures/" 2>/dev/null || true
  fi
done
if ((failed)); then
  echo "The failing inputs are in $build/fuzz-failures/." >&2
  exit 1
fi
