#!/usr/bin/env bash
# Checks an installed Orbalon tree: check_tree.sh <prefix> <build dir>
#   <prefix>/bin/orbalon is a relative link that resolves, inside the prefix,
#   to the program, and the program has the build's data beside it; the
#   desktop entry, the icons in every size, the metainfo and the manual page
#   are there under the names the desktop entry and the metainfo use.
# Prints every fault and fails when there is one.
set -u
prefix=$1 build=$2
id=org.orbalon.Orbalon
faults=0
fault() { echo "FAULT: $*"; faults=$((faults + 1)); }

link="$prefix/bin/orbalon"
if [ ! -L "$link" ]; then
  fault "$link is not a link"
else
  target=$(readlink "$link")
  case "$target" in /*) fault "$link points to the absolute path $target" ;; esac
  program=$(readlink -f "$link")
  real_prefix=$(readlink -f "$prefix")
  case "$program" in
    "$real_prefix"/*) ;;
    *) fault "$link resolves to $program, outside the prefix $real_prefix" ;;
  esac
  [ -x "$program" ] && [ -f "$program" ] || fault "$link does not resolve to a program ($program)"
  home=$(dirname "$program")
  for dir in data data@2x; do
    [ -d "$build/$dir" ] || { [ -e "$home/$dir" ] && fault "$home/$dir installed but not built"; continue; }
    if ! diff <(cd "$build/$dir" && find . -type f | sort) \
              <(cd "$home/$dir" 2>/dev/null && find . -type f | sort) >/dev/null; then
      fault "$home/$dir does not hold the files of $build/$dir"
    fi
  done
fi

share="$prefix/share"
desktop="$share/applications/$id.desktop"
[ -f "$desktop" ] || fault "no desktop entry $desktop"
[ -f "$share/metainfo/$id.metainfo.xml" ] || fault "no metainfo $share/metainfo/$id.metainfo.xml"
[ -f "$share/man/man6/orbalon.6" ] || fault "no manual page"
[ -f "$share/doc/orbalon/LICENSE" ] || fault "no licence"
if [ -f "$desktop" ]; then
  grep -qx "Exec=orbalon" "$desktop" || fault "the desktop entry does not run the command on the PATH"
  grep -qx "Icon=$id" "$desktop" || fault "the desktop entry's icon is not $id"
  grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$share/metainfo/$id.metainfo.xml" ||
    fault "the metainfo does not launch $id.desktop"
fi
for size in 16 32 48 64 128 256; do
  png="$share/icons/hicolor/${size}x${size}/apps/$id.png"
  if [ ! -f "$png" ]; then
    fault "no icon $png"
  elif command -v identify >/dev/null 2>&1; then
    [ "$(identify -format '%wx%h' "$png")" = "${size}x${size}" ] || fault "$png is not ${size}x${size}"
  fi
done
[ -f "$share/icons/hicolor/scalable/apps/$id.svg" ] || fault "no scalable icon"

[ "$faults" -eq 0 ] && echo "installed tree under $prefix: complete"
[ "$faults" -eq 0 ]
