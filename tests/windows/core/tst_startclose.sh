#!/usr/bin/env bash
# The window manager's close (WM_DELETE_WINDOW) needs an X server: the test runs on X11 in a
# private Xvfb, in place of the offscreen platform.
if ! command -v xvfb-run >/dev/null || ! command -v xauth >/dev/null; then
  echo "xvfb-run and xauth are needed: skipped" >&2
  exit 77
fi
# Under AddressSanitizer: the X11 keyboard library copies a keymap name with strndup from a
# buffer that ends at the name's length, not at a NUL, which strict string checks report.
[ -z "${ASAN_OPTIONS:-}" ] || export ASAN_OPTIONS="$ASAN_OPTIONS:strict_string_checks=0"
# xvfb-run hands its authority file to Xvfb unquoted: its own folder (which it removes) goes
# in /tmp when the temporary folder's path holds a blank; the test keeps the temporary folder.
xvfb_tmp=${TMPDIR:-/tmp}
[[ $xvfb_tmp != *' '* ]] || xvfb_tmp=/tmp
TMPDIR=$xvfb_tmp QT_QPA_PLATFORM=xcb exec xvfb-run -a env TMPDIR="${TMPDIR:-/tmp}" "$1"
