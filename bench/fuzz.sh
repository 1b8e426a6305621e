#!/usr/bin/env bash
# Fuzzes the leftover name matcher and the leftover deletion for a bounded time each
# (first argument, seconds; default 120) with libFuzzer under AddressSanitizer and
# UndefinedBehaviorSanitizer. Needs clang (Debian: apt-get install clang). The build goes to
# build-fuzz/, the corpora to build-fuzz/corpus/, and a finding to build-fuzz/findings/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-120}
if ! command -v clang++ >/dev/null; then
  echo "fuzz.sh: clang++ is missing (apt-get install clang)" >&2
  exit 1
fi
sanitizers="-fsanitize=address,undefined -fno-sanitize-recover=undefined"
cmake -S . -B build-fuzz -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTREL_FUZZ=ON \
  -DCMAKE_C_FLAGS="$sanitizers" -DCMAKE_CXX_FLAGS="$sanitizers -fsanitize=fuzzer-no-link" >/dev/null
cmake --build build-fuzz -j4 --target fuzz_leftover_name fuzz_leftover_deletion | tail -1
mkdir -p build-fuzz/findings
status=0
for target in leftover_name leftover_deletion; do
  mkdir -p "build-fuzz/corpus/$target"
  echo "== $target: $seconds s"
  build-fuzz/bench/fuzz_$target -max_total_time="$seconds" -print_final_stats=1 \
    -artifact_prefix=build-fuzz/findings/$target- "build-fuzz/corpus/$target" 2>&1 \
    | grep -E '^(stat::|==|SUMMARY|Done|INFO: a crash|artifact_prefix)' || status=1
done
exit $status
