#!/usr/bin/env bash
# Builds Orbalon (installing what is missing) and runs every test: once in a
# normal build, once with AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh --test
jobs=$(nproc)

cmake -S . -B build -DBUILD_TESTING=ON
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs"

cmake -S . -B build-sanitize -DBUILD_TESTING=ON -DORBALON_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
cmake --build build-sanitize -j"$jobs"
# Leaks inside system libraries (tests/lsan.supp) are not ours to mend.
ASAN_OPTIONS=abort_on_error=1:detect_leaks=1 \
LSAN_OPTIONS="suppressions='$PWD/tests/lsan.supp':print_suppressions=0" \
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-sanitize --output-on-failure -j"$jobs"
