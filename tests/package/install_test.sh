#!/usr/bin/env bash
# Installs the build twice, as a distribution stages it (DESTDIR, prefix
# /usr) and as a user does (a prefix in the home directory), and checks that
# each tree is complete, that nothing lands outside the prefix and that the
# installed command starts the game from another working directory; then
# removes the user's install with the command the README gives and checks
# that nothing of it is left.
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
"$here/check_tree.sh" "$scratch/stage/usr" "$build" games || status=1
while read -r f; do
  case "$f" in /usr/*) ;; *) echo "FAULT: manifest names $f"; status=1 ;; esac
done < "$build/install_manifest.txt"
starts "$scratch/stage/usr/games/orbalon" || status=1

echo "== user: prefix $scratch/home/.local"
mkdir -p "$scratch/home"
touch "$scratch/home/.profile"  # a home is never empty
"$cmake" --install "$build" --prefix "$scratch/home/.local" >/dev/null
bad=$(outside "$scratch/home" "$scratch/home/.local" | grep -vxF "$scratch/home/.profile" || true)
[ -z "$bad" ] || { echo "FAULT: outside the prefix:"; echo "$bad"; status=1; }
"$here/check_tree.sh" "$scratch/home/.local" "$build" bin || status=1
while read -r f; do
  case "$f" in "$scratch/home/.local"/*) ;; *) echo "FAULT: manifest names $f"; status=1 ;; esac
done < "$build/install_manifest.txt"
starts "$scratch/home/.local/bin/orbalon" || status=1

echo "== user: removed with the README's command"
remove=$(grep -m1 '^xargs .*build/install_manifest\.txt' "$here/../../README.md" || true)
if [ -z "$remove" ]; then
  echo "FAULT: the README gives no command that removes an install"; status=1
else
  (cd "$build" && bash -c "${remove//build\/install_manifest.txt/install_manifest.txt}") ||
    { echo "FAULT: the README's command failed: $remove"; status=1; }
  left=$(cd "$scratch/home" && find . -mindepth 1 -not -name .profile)
  [ -z "$left" ] || { echo "FAULT: left behind:"; echo "$left"; status=1; }
fi

exit $status
