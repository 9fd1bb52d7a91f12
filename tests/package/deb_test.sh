#!/usr/bin/env bash
# Builds the Debian package from the build with CPack and inspects it:
# its control fields (name, section, the soundfont and the libraries among
# its dependencies), that every file lies under /usr (none under
# /usr/local), and, unpacked, the same complete tree as an install.
#   deb_test.sh <build dir> <scratch dir> [cpack]
set -euo pipefail
build=$1 scratch=$2 cpack=${3:-cpack}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/scratch.sh"
start_scratch "$build" "$scratch"

"$cpack" --config "$build/CPackConfig.cmake" -G DEB -B "$scratch" >"$scratch/cpack.log" 2>&1 ||
  { cat "$scratch/cpack.log"; exit 1; }
debs=("$scratch"/orbalon_*.deb)
deb=${debs[0]}
[ -f "$deb" ] || { echo "FAULT: no package written"; cat "$scratch/cpack.log"; exit 1; }
echo "package: $(basename "$deb")"
status=0

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = orbalon ] || { echo "FAULT: Package: $(field Package)"; status=1; }
[ "$(field Section)" = games ] || { echo "FAULT: Section: $(field Section)"; status=1; }
depends=$(field Depends)
echo "Depends: $depends"
for needed in timgm6mb-soundfont libqt6widgets6 libqt6gui6 libsdl2-mixer-2.0-0 libsdl2-2.0-0 libc6; do
  grep -qE "(^|[ ,|])$needed( |,|$)" <<<"$depends" || { echo "FAULT: Depends lacks $needed"; status=1; }
done
# A game built on Qt's platform interface runs only with the Qt release it
# was built with.
if grep -q 'ORBALON_HAVE_WAYLAND_FRAME' "$build/src/ui/CMakeFiles/orbalon_ui.dir/flags.make" 2>/dev/null; then
  grep -qE "qt6-base-abi \(= [0-9.]+\)" <<<"$depends" ||
    { echo "FAULT: Depends lacks qt6-base-abi (= the Qt release built with)"; status=1; }
fi
info=$(dpkg-deb -I "$deb")
grep -qE ' (preinst|postinst|prerm|postrm) ' <<<"$info" &&
  { echo "FAULT: the package has maintainer scripts"; status=1; }

contents=$(dpkg-deb -c "$deb")
bad=$(awk '{print $6}' <<<"$contents" | grep -v '^\./usr/' | grep -vx '\./' || true)
[ -z "$bad" ] || { echo "FAULT: files outside /usr:"; echo "$bad"; status=1; }
grep -q ' \./usr/local/' <<<"$contents" && { echo "FAULT: files under /usr/local"; status=1; }
grep -qF './usr/games/orbalon -> ../lib/orbalon/orbalon' <<<"$contents" ||
  { echo "FAULT: no link /usr/games/orbalon -> ../lib/orbalon/orbalon"; status=1; }

dpkg-deb -x "$deb" "$scratch/root"
"$here/check_tree.sh" "$scratch/root/usr" "$build" games || status=1

# Debian's own check of a package: no error, no warning, and none of the
# hardening tags, which it reports only as information.
if command -v lintian >/dev/null 2>&1; then
  lintian_status=0
  tags=$(lintian --display-info --pedantic "$deb" 2>"$scratch/lintian.err") || lintian_status=$?
  [ -n "$tags" ] && echo "lintian: $tags"
  if [ "$lintian_status" -ne 0 ] && [ "$lintian_status" -ne 2 ]; then
    echo "FAULT: lintian failed:"; cat "$scratch/lintian.err"; status=1
  fi
  bad=$(grep -E '^[EW]: |hardening-|image-file-in-usr-lib|binary-has-unneeded-section' <<<"$tags" || true)
  [ -z "$bad" ] || { echo "FAULT: lintian:"; echo "$bad"; status=1; }
elif [ $status -eq 0 ]; then
  echo "[  SKIPPED ] lintian is not installed: Debian's own checks of the package not run (scripts/setup.sh --test installs it)"
  exit 77
fi

exit $status
