#!/bin/sh
# Runs a test program on a virtual X display of its own when xvfb-run is
# installed; without it the program runs as it is and skips its cases.
if command -v xvfb-run >/dev/null 2>&1 && command -v Xvfb >/dev/null 2>&1; then
  exec xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp -noreset" "$@"
fi
exec "$@"
