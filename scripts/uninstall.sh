#!/usr/bin/env bash
# Removes an install of Orbalon made with cmake --install:
#   scripts/uninstall.sh <prefix>          e.g. ~/.local, or /usr/local as root
#   scripts/uninstall.sh <record file>     where the data went elsewhere
# The install keeps its record in <prefix>/share/orbalon/install-record.txt:
# every file it wrote, and the folders it made because they were not there.
# This removes those files, then those folders where they are empty, and
# nothing else: a folder that was there before the install stays, and so
# does anything put into the install's folders since. A package's install
# (apt, dpkg) is removed with the package manager instead.
set -euo pipefail

[ $# -eq 1 ] || { echo "usage: $0 <prefix> | <install record>" >&2; exit 2; }
record=$1
[ -d "$record" ] && record=${record%/}/share/orbalon/install-record.txt
if [ ! -f "$record" ]; then
  echo "uninstall: no install record at $record: nothing of Orbalon was installed there by cmake --install" >&2
  echo "  (an install made before the record existed: install again into the same prefix, then run this)" >&2
  exit 1
fi

if [ ! -w "$(dirname "$record")" ]; then
  echo "uninstall: $(id -un) may not change $(dirname "$record"): run it as the user who installed (sudo for /usr/local)" >&2
  exit 1
fi
# Read whole before the record itself goes.
content=$(cat "$record")
prefix=$(sed -n 's/^prefix //p' <<<"$content" | head -1)
case "$prefix" in
  /*) ;;
  *) echo "uninstall: $record names no prefix; not an install record of Orbalon's" >&2; exit 1 ;;
esac

# Only paths inside the prefix (for folders: the prefix and the folders
# above it, which an install into a new prefix makes too).
inside() { case "$1" in "$prefix"/*) return 0 ;; esac; return 1; }
above() { case "$prefix/" in "$1"/*) return 0 ;; esac; return 1; }

files=0 kept=()
while read -r kind path; do
  [ "$kind" = file ] || continue
  inside "$path" || { echo "uninstall: $path is outside $prefix: left alone" >&2; continue; }
  if [ -L "$path" ] || [ -f "$path" ]; then
    rm -f -- "$path"
    files=$((files + 1))
  elif [ -e "$path" ]; then
    echo "uninstall: $path is no longer a file: left alone" >&2
  fi
done <<<"$content"

# The deepest folders first, so that a folder the install made inside
# another one it made is gone before that one is tried.
folders=0
while read -r path; do
  inside "$path" || [ "$path" = "$prefix" ] || above "$path" ||
    { echo "uninstall: $path is outside $prefix: left alone" >&2; continue; }
  [ -d "$path" ] && [ ! -L "$path" ] || continue
  if rmdir -- "$path" 2>/dev/null; then
    folders=$((folders + 1))
  elif [ -n "$(ls -A -- "$path" 2>/dev/null)" ]; then
    kept+=("$path")
  else
    echo "uninstall: could not remove the folder $path" >&2
  fi
done < <(sed -n 's/^folder //p' <<<"$content" | awk '{print gsub("/", "/") "\t" $0}' | sort -rn -k1,1 | cut -f2-)

echo "uninstall: removed $files files and $folders folders of Orbalon's from $prefix"
for path in "${kept[@]}"; do
  echo "uninstall: kept $path, which the install made, as it holds files of others"
done
