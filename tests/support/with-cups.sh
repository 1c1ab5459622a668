#!/usr/bin/env bash
# Runs a command against a CUPS scheduler of its own: a private cupsd (own folder and
# socket, so the machine's printers and default stay untouched, and tests may run side
# by side) with the cups-pdf queue "PDF" as its default printer (and WITH_CUPS_SECOND_QUEUE,
# when set, as a second queue). Every file the scheduler writes (its printer list and
# printcap, cache, state, spool, logs and certificates) lies in its folder, which goes with
# it; it announces nothing on the network or the system bus. The scheduler is stopped by its
# PID afterwards. PDF_OUT tells where cups-pdf puts the jobs.
set -uo pipefail

# Its folder goes in the temporary folder (TMPDIR), unless the filters, which run as lp,
# cannot reach it there or the path of its socket would be too long: then in /tmp.
root=$(mktemp -d "${TMPDIR:-/tmp}/vandrel-cups.XXXXXX")
chmod 755 "$root"
if [ ${#root} -gt 90 ] || { [ "$(id -u)" -eq 0 ] && ! runuser -u lp -- test -x "$root"; }; then
  rmdir "$root"
  root=$(mktemp -d /tmp/vandrel-cups.XXXXXX)
  chmod 755 "$root"
fi
mkdir -p "$root"/{spool,tmp,state,cache}
# As the system's spool: filters run as lp and read the job files there.
[ "$(id -u)" -ne 0 ] || chown root:lp "$root"/{spool,tmp,cache}
chmod 0710 "$root/spool"
chmod 1770 "$root/tmp"
chmod 0770 "$root/cache"
cat > "$root/cupsd.conf" <<CONF
Listen $root/cups.sock
LogLevel warn
Browsing No
DefaultShared No
<Location />
  Order allow,deny
  Allow all
</Location>
<Location /admin>
  Order allow,deny
  Allow all
</Location>
CONF
cat > "$root/cups-files.conf" <<CONF
ServerRoot $root
RequestRoot $root/spool
TempDir $root/tmp
StateDir $root/state
CacheDir $root/cache
ErrorLog $root/error_log
AccessLog $root/access_log
PageLog $root/page_log
Printcap $root/printcap
ServerKeychain $root/ssl
User lp
Group lp
CONF

# No system bus: the desktop's colour manager and printer applets would list the test queues.
DBUS_SYSTEM_BUS_ADDRESS="unix:path=$root/no-bus" \
  /usr/sbin/cupsd -f -c "$root/cupsd.conf" -s "$root/cups-files.conf" &
cupsd_pid=$!
made_pdf_out= # cups-pdf's folder, when this run made it (the tests remove their jobs' files)
# cups-pdf keeps a log per queue in the machine's folder whatever the scheduler (its Log
# setting, which no queue can change): the queues below log nothing, but a job still makes
# the queue's file when it is missing; those this run made, still empty, go with it.
cups_pdf_log=$(sed -n 's/^Log[[:space:]]\+//p' /etc/cups/cups-pdf.conf | head -n1)
cups_pdf_log=${cups_pdf_log:-/var/log/cups}
made_logs=()
for queue in PDF ${WITH_CUPS_SECOND_QUEUE:-}; do
  [ -e "$cups_pdf_log/cups-pdf-${queue}_log" ] || made_logs+=("$cups_pdf_log/cups-pdf-${queue}_log")
done
stop() {
  kill -TERM "$cupsd_pid" 2>/dev/null
  wait "$cupsd_pid" 2>/dev/null
  [ -n "${KEEP_CUPS_ROOT:-}" ] || rm -rf "$root"
  [ -z "$made_pdf_out" ] || rmdir "$PDF_OUT" 2>/dev/null
  local log
  for log in "${made_logs[@]}"; do
    [ -f "$log" ] && [ ! -s "$log" ] && rm -f "$log"
  done
}
trap stop EXIT

export CUPS_SERVER="$root/cups.sock"
for _ in $(seq 100); do lpstat -r 2>/dev/null | grep -q 'scheduler is running' && break; sleep 0.1; done
if ! lpstat -r 2>/dev/null | grep -q 'scheduler is running'; then
  echo "with-cups: the scheduler did not start" >&2
  cat "$root/error_log" >&2 2>/dev/null
  exit 1
fi
# cups-pdf's description of its queue, with its log off (a choice the description lacks).
sed -e 's/^\*DefaultLogType:.*/*DefaultLogType: 0/' -e '/^\*OpenUI \*LogType/a *LogType 0/No log: ""' \
  /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd > "$root/cups-pdf.ppd"
lpadmin -p PDF -v cups-pdf:/ -P "$root/cups-pdf.ppd" -E 2>/dev/null
# The cups-pdf backend runs only under a scheduler started by root: for an ordinary user the
# printer tests are skipped (exit 77, CTest's skip code for these tests).
if ! lpstat -p PDF >/dev/null 2>&1; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "with-cups: skipped: a cups-pdf queue needs a scheduler started by root" >&2
    exit 77
  fi
  echo "with-cups: the cups-pdf queue PDF could not be made" >&2
  cat "$root/error_log" >&2 2>/dev/null
  exit 1
fi
lpadmin -d PDF
# A second queue, not the default, for tests that choose among printers.
if [ -n "${WITH_CUPS_SECOND_QUEUE:-}" ]; then
  lpadmin -p "$WITH_CUPS_SECOND_QUEUE" -v cups-pdf:/ -P "$root/cups-pdf.ppd" -E 2>/dev/null
fi

out=$(sed -n 's/^Out[[:space:]]\+//p' /etc/cups/cups-pdf.conf | head -n1)
export PDF_OUT="${out//\$\{HOME\}/$HOME}"
[ -n "$PDF_OUT" ] || export PDF_OUT="$HOME/PDF"
[ -e "$PDF_OUT" ] || made_pdf_out=1

export WITH_CUPS_PID=$cupsd_pid # for tests that stop the scheduler themselves
"$@"
