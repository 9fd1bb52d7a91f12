#!/usr/bin/env bash
# Installs the build as a distribution stages it (DESTDIR, prefix /usr), as
# a user does (a prefix in the home directory) and as root does into a
# prefix like /usr/local, and checks that each tree is complete, that
# nothing lands outside the prefix and that the installed command starts
# the game from another working directory. Then, after the Debian package
# is built in the same build folder (with cpack given) and the user's
# install is made again over itself, removes both installs with the command
# the README gives and checks that both places are exactly as before: no
# file of the game left, every folder that was there before still there.
#   install_test.sh <build dir> <scratch dir> [cmake [cpack]]
set -euo pipefail
build=$1 scratch=$2 cmake=${3:-cmake} cpack=${4:-}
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
[ -e "$scratch/stage/usr/share/orbalon/install-record.txt" ] &&
  { echo "FAULT: a staged install wrote an install record"; status=1; }

# snapshot <dir>: every path under it with its type, mode and link target,
# and the checksum of every file: what the install must leave as it found.
snapshot() {
  (cd "$1" && find . -printf '%p %y %m %l\n' | LC_ALL=C sort &&
     find . -type f -exec md5sum {} + | LC_ALL=C sort)
}

# A home with a user's files, and a prefix laid out as /usr/local is on
# Debian: folders there before the install, empty or holding others' files,
# and the link man -> share/man.
home=$scratch/home local=$scratch/local
mkdir -p "$home/.local/share/applications" "$home/.local/bin"
touch "$home/.profile"
echo "[Desktop Entry]" >"$home/.local/share/applications/other.desktop"
mkdir -p "$local"/{bin,etc,games,include,lib,sbin,share/man/man1,src}
ln -s share/man "$local/man"
home_before=$(snapshot "$home")
local_before=$(snapshot "$local")

echo "== user: prefix $home/.local (bin/ and share/applications/ there before)"
"$cmake" --install "$build" --prefix "$home/.local" >/dev/null
bad=$(outside "$home" "$home/.local" | grep -vxF "$home/.profile" || true)
[ -z "$bad" ] || { echo "FAULT: outside the prefix:"; echo "$bad"; status=1; }
"$here/check_tree.sh" "$home/.local" "$build" bin || status=1
while read -r f; do
  case "$f" in "$home/.local"/*) ;; *) echo "FAULT: manifest names $f"; status=1 ;; esac
done < "$build/install_manifest.txt"
starts "$home/.local/bin/orbalon" || status=1

echo "== as /usr/local: prefix $local (its folders there before)"
"$cmake" --install "$build" --prefix "$local" >/dev/null
"$here/check_tree.sh" "$local" "$build" bin || status=1

# The package, built in the same build folder, stages its own tree and
# leaves the installs' records alone.
if [ -n "$cpack" ]; then
  echo "== the Debian package built in the same build folder"
  "$cpack" --config "$build/CPackConfig.cmake" -G DEB -B "$scratch/deb" >"$scratch/cpack.log" 2>&1 ||
    { echo "FAULT: the package build failed:"; cat "$scratch/cpack.log"; status=1; }
fi
echo "== user: installed again over the first install"
"$cmake" --install "$build" --prefix "$home/.local" >/dev/null

echo "== both removed with the README's command"
grep -q 'scripts/uninstall\.sh' "$here/../../README.md" ||
  { echo "FAULT: the README does not give scripts/uninstall.sh"; status=1; }
for prefix in "$home/.local" "$local"; do
  "$here/../../scripts/uninstall.sh" "$prefix" || { echo "FAULT: uninstall.sh $prefix failed"; status=1; }
done
after=$(snapshot "$home")
[ "$after" = "$home_before" ] || {
  echo "FAULT: the home is not as it was before the install:"; diff <(echo "$home_before") <(echo "$after"); status=1; }
after=$(snapshot "$local")
[ "$after" = "$local_before" ] || {
  echo "FAULT: $local is not as it was before the install:"; diff <(echo "$local_before") <(echo "$after"); status=1; }

exit $status
