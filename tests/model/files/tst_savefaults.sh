#!/usr/bin/env bash
# Runs the save-fault tests with a small disk of their own where the system allows one: a
# 64 KiB tmpfs in a private mount namespace, which goes away with the test. Without one
# (no namespaces here), the full-disk case is skipped and the rest runs as it is.
test="$1"
disk=$(mktemp -d)
trap 'rmdir "$disk"' EXIT
if [ "$(id -u)" = 0 ]; then namespace=(unshare --mount); else namespace=(unshare --map-root-user --mount); fi
if "${namespace[@]}" mount -t tmpfs -o size=64k vandrel-small-disk "$disk" 2>/dev/null; then
  "${namespace[@]}" bash -c 'mount -t tmpfs -o size=64k vandrel-small-disk "$1" && VANDREL_SMALL_DISK="$1" exec "$2"' \
    bash "$disk" "$test"
else
  "$test"
fi
