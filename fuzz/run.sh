#!/usr/bin/env bash
# Runs every fuzz target of build/fuzz for a bounded time, starting from its seed corpus in
# fuzz/corpus/<target>/ (copied, so the repository's seeds stay as they are). Any finding
# (crash, sanitizer report, leak, timeout, memory limit) stops the run with a failure and
# leaves the input in build/fuzz/findings/<target>/.
#
#   fuzz/run.sh                      # every target, FUZZ_SECONDS (default 15) each
#   FUZZ_SECONDS=3600 fuzz/run.sh    # a long run
#   fuzz/run.sh fuzz_mesh            # only the targets named
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${FUZZ_SECONDS:-15}
bin=build/fuzz/fuzz
work=build/fuzz/run
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for t in "$bin"/fuzz_*; do targets+=("$(basename "$t")"); done
fi

failed=0
passed_count=0
failed_count=0
for target in "${targets[@]}"; do
  name=${target#fuzz_}
  corpus="$work/corpus/$name"
  findings="build/fuzz/findings/$name"
  rm -rf "$corpus"
  mkdir -p "$corpus" "$findings"
  if [ -d "fuzz/corpus/$name" ]; then cp "fuzz/corpus/$name"/* "$corpus"/ 2>/dev/null || true; fi
  log="$work/$name.log"
  if "$bin/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=4096 \
      -print_final_stats=1 -artifact_prefix="$findings/" "$corpus" >"$log" 2>&1; then
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo "?")
    echo "fuzz $name: ${runs} executions in ${seconds} s, no finding"
    passed_count=$((passed_count + 1))
  else
    echo "fuzz $name: FINDING (see $findings/ and $log)"
    grep -E 'ERROR|SUMMARY|runtime error' "$log" | head -5 || true
    failed=1
    failed_count=$((failed_count + 1))
  fi
done
echo "fuzz: ${passed_count} passed, ${failed_count} failed"
exit $failed
