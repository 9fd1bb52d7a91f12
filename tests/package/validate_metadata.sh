#!/usr/bin/env bash
# Validates the desktop entry and the AppStream metainfo with the
# desktop's own tools; both must pass without a warning.
#   validate_metadata.sh <desktop file> <metainfo file>
# Exits 77 (skipped) when the tools are not installed.
set -uo pipefail
desktop=$1 metainfo=$2
command -v desktop-file-validate >/dev/null && command -v appstreamcli >/dev/null || {
  echo "[  SKIPPED ] desktop-file-validate or appstreamcli missing (scripts/setup.sh --test installs them)"; exit 77; }
status=0
out=$(desktop-file-validate "$desktop" 2>&1) || status=1
[ -z "$out" ] || { echo "desktop-file-validate $desktop:"; echo "$out"; status=1; }
out=$(appstreamcli validate --no-net --no-color "$metainfo" 2>&1) || status=1
echo "$out"
grep -qE '^[EW]: ' <<<"$out" && status=1
exit $status
