#!/usr/bin/env bash
# Runs every fuzz target of the sanitizer build (scripts/sanitize.sh makes it) for a fixed time
# from its committed seed corpus, and prints the coverage each reached. A failing input is kept in
# fuzz-findings/ of the build folder: commit it to the target's corpus with the fix.
# Usage: fuzz.sh [seconds per target, default 20]
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
builddir="${KL_SANITIZE_BUILD_DIR:-$top/build-asan}"
seconds="${1:-20}"
list="$builddir/fuzz/targets.txt"
[ -s "$list" ] || { echo "fuzz: no targets listed in $list (run scripts/sanitize.sh first)" >&2; exit 1; }
findings="$builddir/fuzz-findings"
mkdir -p "$findings"
failed=()
while read -r name corpus; do
  [ -n "$name" ] || continue
  work=$(mktemp -d)
  log="$builddir/fuzz/$name.log"
  # new inputs go to the scratch folder; the committed corpus is only read
  if "$builddir/fuzz/$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="$findings/$name-" "$work" "$corpus" >"$log" 2>&1; then
    cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1 || true)
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || true)
    echo "fuzz: $name passed ($cov edges, $runs runs, seeds $(ls "$corpus" | wc -l))"
  else
    echo "fuzz: $name FAILED; log:" >&2
    tail -60 "$log" >&2
    failed+=("$name")
  fi
  rm -rf "$work"
done <"$list"
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz: failing targets: ${failed[*]} (inputs in $findings)" >&2
  exit 1
fi
