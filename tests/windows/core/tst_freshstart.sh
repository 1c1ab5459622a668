#!/usr/bin/env bash
# A first start against the real printer list: a CUPS scheduler with the PDF queue only.
exec bash "$(dirname "$0")/../../support/with-cups.sh" "$1"
