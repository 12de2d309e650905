#!/usr/bin/env bash
# Builds Quenda with its tests and runs every test.
#   tools/test.sh             normal build in build/
#   tools/test.sh --sanitize  AddressSanitizer + UBSan build in build-asan/
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/install-deps.sh"

build="$root/build"
extra=()
if [[ "${1:-}" == "--sanitize" ]]; then
  build="$root/build-asan"
  extra=(-DQUENDA_SANITIZE=ON -DQUENDA_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug)
  export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
fi
cmake -S "$root" -B "$build" -G Ninja "${extra[@]}" >/dev/null
cmake --build "$build"
export QT_QPA_PLATFORM=offscreen
cd "$build"
rc=0
ctest --output-on-failure -j2 --timeout 300 || rc=$?
# The slowest entries last, where a CI log's tail still shows them.
echo "Slowest tests (seconds):"
awk 'NF == 3 { print $3, $1 }' Testing/Temporary/CTestCostData.txt | sort -rn | sed -n 1,15p
exit "$rc"
