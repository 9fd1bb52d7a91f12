# Sourced by the packaging tests: a fresh scratch directory, removed when the
# test ends, and the build's install_manifest.txt kept as it was (installing
# rewrites it, and it is the user's own install's record).
#   start_scratch <build dir> <scratch dir>
start_scratch() {
  manifest=$1/install_manifest.txt
  scratch_dir=$2
  rm -rf "$scratch_dir"
  mkdir -p "$scratch_dir"
  if [ -f "$manifest" ]; then cp -p "$manifest" "$scratch_dir/manifest.saved"; fi
  trap restore_scratch EXIT
}

restore_scratch() {
  if [ -f "$scratch_dir/manifest.saved" ]; then
    mv -f "$scratch_dir/manifest.saved" "$manifest"
  else
    rm -f "$manifest"
  fi
  rm -rf "$scratch_dir"
}
