#!/usr/bin/env bash
# Installs what is missing, builds the program (not the tests), makes sure a printer exists,
# and starts Vandrels.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh program
SUDO=""; [ "$(id -u)" -eq 0 ] || SUDO=sudo
# The program needs at least one printer: without any, set up the PDF queue as default.
if ! lpstat -r 2>/dev/null | grep -q 'scheduler is running'; then
  $SUDO /usr/sbin/cupsd
  for _ in $(seq 50); do lpstat -r 2>/dev/null | grep -q 'scheduler is running' && break; sleep 0.1; done
fi
if [ -z "$(lpstat -e 2>/dev/null)" ]; then
  $SUDO lpadmin -p PDF -v cups-pdf:/ -m lsb/usr/cups-pdf/CUPS-PDF_opt.ppd -E
  $SUDO lpadmin -d PDF
  echo "No printer was installed: the PDF queue is now the default; printed pages land in ~/PDF/."
fi
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "No display: run it under Xvfb, e.g.  xvfb-run -a build/program/Vandrel" >&2
  exit 1
fi
exec build/program/Vandrel "$@"
