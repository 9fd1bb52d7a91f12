#!/usr/bin/env bash
# Builds Orbalon (installing what is missing) and runs every test: once in a
# plain build (build/), once with AddressSanitizer and
# UndefinedBehaviorSanitizer (build-sanitize/). The build's and the tests'
# own output goes to log files; what is printed is a line for each step, and
# at the end every failure with its whole output and every skipped test with
# its reason. With CI=true it also installs the desktops the end-to-end
# tests run under, and a skipped test fails the run unless
# tests/ci_may_skip.txt names it as one CI cannot run.
#   ./test.sh                JOBS=N ./test.sh (default: every processor)
set -uo pipefail
cd "$(dirname "$0")"
jobs=${JOBS:-$(nproc)}
ci=${CI:-false}
started=$SECONDS
results=$(mktemp)
trap 'rm -f "$results"' EXIT

took() { local s=$((SECONDS - $1)); [ $s -ge 60 ] && echo "$((s / 60)) min $((s % 60)) s" || echo "$s s"; }

setup=(scripts/setup.sh --test)
[ "$ci" = true ] && setup+=(--desktops)
echo "== Set-up: ${setup[*]}"
"${setup[@]}" || exit 1

build_failed=
# run_pass <number> <label> <what> <build dir> <configure options...>
run_pass() {
  local number=$1 label=$2 what=$3 build=$4 t
  shift 4
  echo
  echo "== Pass $number of 2: $what, in $build/"
  mkdir -p "$build"
  t=$SECONDS
  if ! { cmake -S . -B "$build" -DBUILD_TESTING=ON "$@" &&
         cmake --build "$build" -j"$jobs"; } >"$build/build.log" 2>&1; then
    echo "   build FAILED after $(took "$t"); its whole output ($build/build.log):"
    cat "$build/build.log"
    build_failed+=" $build"
    return
  fi
  echo "   configured and built in $(took "$t") (output in $build/build.log)"
  if grep -q 'warning:' "$build/build.log"; then
    echo "   compiler warnings:"
    grep -A3 'warning:' "$build/build.log" | sed 's/^/   | /'
  fi
  t=$SECONDS
  env "${test_env[@]}" ctest --test-dir "$build" -j"$jobs" >"$build/ctest.log" 2>&1
  scripts/ctest_report.sh "$build" "$build/ctest.log" "$label" "$results"
  local total failed skipped
  total=$(sed -nE 's/.* tests? failed out of ([0-9]+)$/\1/p' "$build/ctest.log")
  failed=$(awk -F'\t' -v l="$label" '$1 == "failed" && $2 == l' "$results" | wc -l)
  skipped=$(awk -F'\t' -v l="$label" '$1 == "skipped" && $2 == l' "$results" | wc -l)
  if [ -z "$total" ]; then
    echo "   ctest ended without a summary after $(took "$t"); its output ($build/ctest.log):"
    cat "$build/ctest.log"
    build_failed+=" $build"
    return
  fi
  echo "   $total tests in $(took "$t"): $((total - failed - skipped)) passed, $failed failed, $skipped skipped" \
       "(output in $build/Testing/Temporary/LastTest.log)"
}

test_env=()
run_pass 1 plain "the plain build" build
# Leaks inside system libraries (tests/lsan.supp) are not ours to mend.
test_env=(ASAN_OPTIONS=abort_on_error=1:detect_leaks=1
          LSAN_OPTIONS="suppressions='$PWD/tests/lsan.supp':print_suppressions=0"
          UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1)
run_pass 2 sanitizer "the sanitizer build (AddressSanitizer and UndefinedBehaviorSanitizer)" build-sanitize \
    -DORBALON_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug

# In CI a skip is a failure unless the test is listed, with the reason CI
# cannot run it, in tests/ci_may_skip.txt ("<test name or pattern> <why>").
may_skip() {
  local pattern why
  while read -r pattern why; do
    case "$pattern" in "" | "#"*) continue ;; esac
    # shellcheck disable=SC2053  # the pattern is a glob on purpose
    [[ $1 == $pattern ]] && return 0
  done <tests/ci_may_skip.txt
  return 1
}

echo
echo "== Results"
failures=0
while IFS=$'\t' read -r kind pass test status; do
  [ "$kind" = failed ] || continue
  failures=$((failures + 1))
  echo "---- FAILED ($status) in the $pass build: $test"
  build=build; [ "$pass" = sanitizer ] && build=build-sanitize
  scripts/ctest_report.sh --output "$build" "$test"
  echo "---- end of $test"
done <"$results"

skips=0 ci_failures=0
while IFS=$'\t' read -r kind pass test reason; do
  [ "$kind" = skipped ] || continue
  [ $skips -eq 0 ] && echo "Skipped:"
  skips=$((skips + 1))
  note=
  if [ "$ci" = true ]; then
    if may_skip "$test"; then
      note=" (CI cannot run it: tests/ci_may_skip.txt)"
    else
      note=" -- FAILS CI: CI must have what this test needs"
      ci_failures=$((ci_failures + 1))
    fi
  fi
  echo "  $test ($pass build): $reason$note"
done <"$results"

[ -n "$build_failed" ] && echo "The build failed in:$build_failed"
[ $failures -gt 0 ] && {
  echo "Failed:"
  awk -F'\t' '$1 == "failed" {print "  " $3 " (" $2 " build): " $4}' "$results"
}
echo "$failures failed, $skips skipped, in $(took "$started")."
if [ -n "$build_failed" ] || [ $failures -gt 0 ] || [ $ci_failures -gt 0 ]; then
  [ $ci_failures -gt 0 ] && echo "$ci_failures skipped in CI that CI must run (a test CI cannot have goes in tests/ci_may_skip.txt)."
  echo "./test.sh: FAILED"
  exit 1
fi
echo "./test.sh: every test passed in both builds."
