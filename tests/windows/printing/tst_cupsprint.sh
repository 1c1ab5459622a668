#!/usr/bin/env bash
# Prints through a real CUPS scheduler with the cups-pdf queue "PDF".
exec bash "$(dirname "$0")/../../support/with-cups.sh" "$1"
