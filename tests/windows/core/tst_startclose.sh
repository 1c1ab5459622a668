#!/usr/bin/env bash
# The window manager's close (WM_DELETE_WINDOW) needs an X server: the test runs on X11 in a
# private Xvfb, in place of the offscreen platform.
if ! command -v xvfb-run >/dev/null || ! command -v xauth >/dev/null; then
  echo "xvfb-run and xauth are needed: skipped" >&2
  exit 77
fi
QT_QPA_PLATFORM=xcb exec xvfb-run -a "$1"
