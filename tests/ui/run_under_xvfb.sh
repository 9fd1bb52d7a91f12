#!/bin/sh
# Runs a test program on a virtual X display of its own when xvfb-run is
# installed; without it the program runs as it is and skips its cases.
# Without a session bus, D-Bus would try to start one for every program
# (a fork from one of its threads, which can hang under the sanitizers):
# it is told there is none.
if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ]; then
  DBUS_SESSION_BUS_ADDRESS=disabled:
  export DBUS_SESSION_BUS_ADDRESS
fi
if command -v xvfb-run >/dev/null 2>&1 && command -v Xvfb >/dev/null 2>&1; then
  exec xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp -noreset" "$@"
fi
exec "$@"
