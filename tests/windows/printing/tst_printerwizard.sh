#!/usr/bin/env bash
# The wizard against a CUPS scheduler with two queues: "PDF" (the default) and "Office".
WITH_CUPS_SECOND_QUEUE=Office exec bash "$(dirname "$0")/../../support/with-cups.sh" "$1"
