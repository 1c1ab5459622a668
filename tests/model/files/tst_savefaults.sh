#!/usr/bin/env bash
# Runs the save-fault tests with a small disk of their own where the system allows one: a
# 64 KiB tmpfs in a private mount namespace, which goes away with the test, and beside it a
# read-only one holding doc.csv. Without them (no namespaces here), the full-disk and
# read-only cases are skipped and the rest runs as it is.
test="$1"
disk=$(mktemp -d)
rodisk=$(mktemp -d)
trap 'rmdir "$disk" "$rodisk"' EXIT
if [ "$(id -u)" = 0 ]; then namespace=(unshare --mount); else namespace=(unshare --map-root-user --mount); fi
if "${namespace[@]}" mount -t tmpfs -o size=64k vandrel-small-disk "$disk" 2>/dev/null; then
  "${namespace[@]}" bash -c 'mount -t tmpfs -o size=64k vandrel-small-disk "$1" || exit 1
    if mount -t tmpfs -o size=64k vandrel-read-only "$2" && printf "Version 8\r\n" > "$2/doc.csv" &&
      mount --bind "$2" "$2" && mount -o remount,bind,ro "$2"; then
      export VANDREL_READ_ONLY_DISK="$2"
    fi
    VANDREL_SMALL_DISK="$1" exec "$3"' bash "$disk" "$rodisk" "$test"
else
  "$test"
fi
