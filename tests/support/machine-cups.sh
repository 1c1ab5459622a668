#!/usr/bin/env bash
# machine-cups.sh record FILE | compare FILE
# Records the machine's CUPS files in FILE, or compares them with that record: the printing
# tests' private schedulers must leave them as they were. A file is compared by its content,
# its type, mode and owner (a file the user may not read by its size and time, a folder the
# user may not list by itself alone); the times of readable files and of folders are left out.
#
# While the machine's own scheduler runs (at the record or now), it writes its logs, cache,
# jobs, run-time files and the state kept in printers.conf as it works: those are left out,
# and the machine's printers are compared as printcap, printers.conf and classes.conf name
# them (queues and default), which only a change of the printers alters.
set -uo pipefail

folders=(/etc/cups /run/cups /var/cache/cups /var/spool/cups /var/log/cups /var/spool/cups-pdf)

# Is a scheduler other than the tests' private ones (whose folder is a vandrel-cups.*) running?
machine_scheduler_runs() {
  local pid
  for pid in $(pgrep -x cupsd); do
    tr '\0' ' ' < "/proc/$pid/cmdline" 2>/dev/null | grep -q '/vandrel-cups\.' || return 0
  done
  CUPS_SERVER=/run/cups/cups.sock lpstat -r 2>/dev/null | grep -q 'scheduler is running'
}

# One line per entry: path, then what it is.
listing() {
  local folder type mode owner size time path what
  for folder in "${folders[@]}"; do
    if [ ! -e "$folder" ]; then
      printf '%s\tmissing\n' "$folder"
      continue
    fi
    while IFS=$'\t' read -r -d '' type mode owner size time path; do
      what="$type $mode $owner"
      if [ "$type" = f ]; then
        if [ -r "$path" ]; then
          what+=" $(sha256sum < "$path" | cut -d' ' -f1)"
        else
          what+=" unreadable $size bytes $time"
        fi
      elif [ "$type" = l ]; then
        what+=" -> $(readlink "$path")"
      elif [ "$type" = d ] && [ ! -r "$path" ]; then
        what+=" unlisted"
      fi
      printf '%s\t%s\n' "$path" "$what"
    done < <(find "$folder" -printf '%y\t%m\t%u:%g\t%s\t%T@\t%p\0' 2>/dev/null)
  done
  # The printers as the files name them.
  local printcap=/run/cups/printcap conf
  if [ -r "$printcap" ]; then
    printf '%s\tqueues %s\n' "$printcap" "$(grep -v '^#' "$printcap" | cut -d'|' -f1 | cut -d: -f1 | sort | xargs)"
  fi
  for conf in /etc/cups/printers.conf /etc/cups/classes.conf; do
    if [ -r "$conf" ]; then
      printf '%s\tqueues %s\n' "$conf" "$(sed -n 's/^<\(Default\)\?\(Printer\|Class\) \(.*\)>$/\1\3/p' "$conf" | sort | xargs)"
    fi
  done
}

# What the machine's scheduler writes as it works.
without_scheduler_files() {
  grep -v -P '^(/run/cups/(?!printcap\tqueues )|/var/cache/cups/|/var/spool/cups/|/var/log/cups/|/var/spool/cups-pdf/|/etc/cups/subscriptions\.conf|/etc/cups/(printers|classes)\.conf(\.O)?\t(?!queues ))'
}

mode=${1:-}
record=${2:-}
case $mode in
  record)
    { if machine_scheduler_runs; then echo running; else echo stopped; fi
      listing | LC_ALL=C sort; } > "$record"
    ;;
  compare)
    [ -r "$record" ] || { echo "machine-cups: no record $record" >&2; exit 1; }
    before=$(tail -n +2 "$record")
    after=$(listing | LC_ALL=C sort)
    how="byte for byte"
    if [ "$(head -n1 "$record")" = running ] || machine_scheduler_runs; then
      before=$(without_scheduler_files <<< "$before")
      after=$(without_scheduler_files <<< "$after")
      how="beside the machine's running scheduler: its printers and configuration"
    fi
    if [ "$before" != "$after" ]; then
      echo "The printing tests changed the machine's CUPS files (compared $how; - before, + after):" >&2
      diff <(echo "$before") <(echo "$after") | grep '^[<>]' | sed 's/^</-/; s/^>/+/' >&2
      exit 1
    fi
    echo "The machine's CUPS files are as they were (compared $how)."
    ;;
  *)
    echo "usage: $0 record|compare FILE" >&2
    exit 2
    ;;
esac
