#!/usr/bin/env bash
# Runs a command with a CUPS scheduler of its own that has the cups-pdf queue "PDF",
# then stops the scheduler by its PID. Prints where the PDF files land in PDF_OUT.
set -uo pipefail
started=""
if ! lpstat -r 2>/dev/null | grep -q 'scheduler is running'; then
  /usr/sbin/cupsd -f &
  started=$!
  for _ in $(seq 100); do lpstat -r 2>/dev/null | grep -q 'scheduler is running' && break; sleep 0.1; done
fi
lpstat -p PDF >/dev/null 2>&1 || lpadmin -p PDF -v cups-pdf:/ -m lsb/usr/cups-pdf/CUPS-PDF_opt.ppd -E
lpadmin -d PDF
out=$(sed -n 's/^Out[[:space:]]\+//p' /etc/cups/cups-pdf.conf | head -n1)
export PDF_OUT="${out//\$\{HOME\}/$HOME}"
[ -n "$PDF_OUT" ] || export PDF_OUT="$HOME/PDF"
"$@"
status=$?
if [ -n "$started" ]; then
  kill -TERM "$started" 2>/dev/null
  wait "$started" 2>/dev/null
fi
exit $status
