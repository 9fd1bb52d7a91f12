#!/usr/bin/env bash
# Reads what one ctest run left behind and sorts it for test.sh:
#   ctest_report.sh <build dir> <ctest's console log> <pass name> <results file>
# appends one line per test that did not pass to <results file>,
#   failed<TAB><pass><TAB><test>            a failure (also: timeout, not run)
#   skipped<TAB><pass><TAB><test><TAB><reason>
# and prints nothing. The reason of a skip is the test's own "[  SKIPPED ]
# <reason>" line (shell tests) or the message of GTEST_SKIP(), read from
# <build dir>/Testing/Temporary/LastTest.log.
#   ctest_report.sh --output <build dir> <test>
# prints the whole output of one test from that log.
set -euo pipefail

output_of() {  # output_of <LastTest.log> <test>
  awk -v name="$2" '
    /^[0-9]+\/[0-9]+ Test: / { sub(/^[0-9]+\/[0-9]+ Test: /, ""); mine = ($0 == name); state = 0; next }
    mine && state == 0 && $0 == "Output:" { state = 1; next }
    mine && state == 1 { state = 2; next }                 # the line of dashes
    mine && state == 2 && $0 == "<end of output>" { state = 3; next }
    mine && state == 2 { print }
  ' "$1"
}

reason_of() {  # the reason a skipped test gave, on one line
  awk '
    /: Skipped$/ { gtest = 1; next }                        # GTEST_SKIP(): its message follows
    gtest && /^\[  SKIPPED \]/ { gtest = 0; if (reason != "") exit; next }
    gtest { reason = reason (reason == "" ? "" : " ") $0; next }
    reason == "" && /^\[  SKIPPED \] / && !/\([0-9]+ ms\)$/ && !/ tests?, listed below:$/ {
      sub(/^\[  SKIPPED \] */, ""); reason = $0; exit
    }
    END { print (reason == "" ? "(the test gave no reason)" : reason) }
  '
}

if [ "${1:-}" = --output ]; then
  output_of "$2/Testing/Temporary/LastTest.log" "$3"
  exit 0
fi

build=$1 console=$2 pass=$3 results=$4
log=$build/Testing/Temporary/LastTest.log
# ctest's own lists at the end of its output: "  12 - name (Failed)".
sed -nE 's/^[[:space:]]+[0-9]+ - (.*) \(([A-Za-z ]+)\)$/\2\t\1/p' "$console" |
  while IFS=$'\t' read -r status test; do
    case "$status" in
      Skipped | Disabled)
        printf 'skipped\t%s\t%s\t%s\n' "$pass" "$test" "$(output_of "$log" "$test" | reason_of)" ;;
      *) printf 'failed\t%s\t%s\t%s\n' "$pass" "$test" "$status" ;;
    esac
  done >>"$results"
