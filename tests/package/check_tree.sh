#!/usr/bin/env bash
# Checks an installed Orbalon tree: check_tree.sh <prefix> <build dir> <command dir>
#   <prefix>/<command dir>/orbalon (games for a distribution's prefix, bin
#   for one's own) is a relative link that resolves, inside the prefix, to
#   the program; beside the program lie its sound module in sound/ and, as
#   relative links, data (and data@2x) to the build's data under
#   <prefix>/share/orbalon; the desktop entry, the
#   icons in every size, the metainfo, the manual page, the copyright file
#   and the changelog are there under the names Debian and the desktop use,
#   the compressed ones as gzip -9n writes them.
# Prints every fault and fails when there is one.
set -u
prefix=$1 build=$2 command_dir=$3
id=org.orbalon.Orbalon
faults=0
fault() { echo "FAULT: $*"; faults=$((faults + 1)); }

for other in bin games; do
  [ "$other" != "$command_dir" ] && [ -e "$prefix/$other/orbalon" ] &&
    fault "a command $prefix/$other/orbalon besides the one in $command_dir"
done
link="$prefix/$command_dir/orbalon"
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
  data_home=$(readlink -f "$prefix/share/orbalon")
  for dir in data data@2x; do
    [ -d "$build/$dir" ] || { [ -e "$home/$dir" ] && fault "$home/$dir installed but not built"; continue; }
    if [ ! -L "$home/$dir" ]; then
      fault "$home/$dir is not a link to the data under share/"
      continue
    fi
    case "$(readlink "$home/$dir")" in /*) fault "$home/$dir points to an absolute path" ;; esac
    [ "$(readlink -f "$home/$dir")" = "$data_home/$dir" ] ||
      fault "$home/$dir resolves to $(readlink -f "$home/$dir"), not $data_home/$dir"
    if ! diff <(cd "$build/$dir" && find . -type f | sort) \
              <(cd "$home/$dir" 2>/dev/null && find . -type f | sort) >/dev/null; then
      fault "$home/$dir does not hold the files of $build/$dir"
    fi
  done
  # Beside the program: its sound module, and nothing architecture-independent.
  [ -f "$home/sound/liborbalon-sound.so" ] || fault "no sound module $home/sound/liborbalon-sound.so"
  stray=$(find "$home" -mindepth 1 -not -name orbalon -not -type l \
            -not -path "$home/sound" -not -path "$home/sound/liborbalon-sound.so")
  [ -z "$stray" ] || fault "files in $home besides the program, its sound module and its links: $(head -3 <<<"$stray")"
fi

# gzip -9n: a valid stream, no file name and no time stamp in its header,
# and the flag of the best compression.
gzip_9n() {
  local file=$1 header
  [ -f "$file" ] || { fault "no $file"; return; }
  gzip -t "$file" 2>/dev/null || { fault "$file is not gzip"; return; }
  read -r -a header < <(od -An -tu1 -N9 "$file")
  (( (header[3] & 8) == 0 )) || fault "$file keeps a file name"
  (( header[4] + header[5] + header[6] + header[7] == 0 )) || fault "$file keeps a time stamp"
  (( header[8] == 2 )) || fault "$file is not compressed at gzip's best (-9)"
}

share="$prefix/share"
desktop="$share/applications/$id.desktop"
[ -f "$desktop" ] || fault "no desktop entry $desktop"
[ -f "$share/metainfo/$id.metainfo.xml" ] || fault "no metainfo $share/metainfo/$id.metainfo.xml"
gzip_9n "$share/man/man6/orbalon.6.gz"
[ -e "$share/man/man6/orbalon.6" ] && fault "an uncompressed manual page"
gzip_9n "$share/doc/orbalon/changelog.gz"
head -1 "$share/doc/orbalon/copyright" 2>/dev/null |
  grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  fault "no machine-readable copyright file"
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
