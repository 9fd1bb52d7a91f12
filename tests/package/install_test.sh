#!/usr/bin/env bash
# Installs the build twice, as a distribution stages it (DESTDIR, prefix
# /usr) and as a user does (a prefix in the home directory), and checks that
# each tree is complete, that nothing lands outside the prefix and that the
# installed command starts the game from another working directory.
#   install_test.sh <build dir> <scratch dir> [cmake]
set -euo pipefail
build=$1 scratch=$2 cmake=${3:-cmake}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/scratch.sh"
start_scratch "$build" "$scratch"
mkdir -p "$scratch/cwd"

outside() {  # files under $1 that are not under $2
  find "$1" \( -type f -o -type l \) | while read -r f; do
    case "$f" in "$2"/*) ;; *) echo "$f" ;; esac
  done
}
starts() {  # the installed command starts and keeps running
  local log=$scratch/start.log
  (cd "$scratch/cwd" && QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy exec "$1") >"$log" 2>&1 &
  local pid=$!
  sleep 2
  if ! kill -0 "$pid" 2>/dev/null; then
    wait "$pid" || true
    echo "FAULT: $1 ended at once:"; cat "$log"
    return 1
  fi
  kill "$pid"; wait "$pid" 2>/dev/null || true
}

status=0
echo "== staged: DESTDIR=$scratch/stage, prefix /usr"
DESTDIR="$scratch/stage" "$cmake" --install "$build" --prefix /usr >/dev/null
bad=$(outside "$scratch/stage" "$scratch/stage/usr")
[ -z "$bad" ] || { echo "FAULT: outside /usr:"; echo "$bad"; status=1; }
"$here/check_tree.sh" "$scratch/stage/usr" "$build" || status=1
while read -r f; do
  case "$f" in /usr/*) ;; *) echo "FAULT: manifest names $f"; status=1 ;; esac
done < "$build/install_manifest.txt"
starts "$scratch/stage/usr/bin/orbalon" || status=1

echo "== user: prefix $scratch/home/.local"
mkdir -p "$scratch/home"
"$cmake" --install "$build" --prefix "$scratch/home/.local" >/dev/null
bad=$(outside "$scratch/home" "$scratch/home/.local")
[ -z "$bad" ] || { echo "FAULT: outside the prefix:"; echo "$bad"; status=1; }
"$here/check_tree.sh" "$scratch/home/.local" "$build" || status=1
while read -r f; do
  case "$f" in "$scratch/home/.local"/*) ;; *) echo "FAULT: manifest names $f"; status=1 ;; esac
done < "$build/install_manifest.txt"
starts "$scratch/home/.local/bin/orbalon" || status=1

exit $status
