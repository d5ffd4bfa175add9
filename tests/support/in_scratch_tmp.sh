#!/usr/bin/env bash
# Runs one test (the command line given) with TMPDIR at a new folder of its own
# and removes that folder once the test has ended, however it ended: what the
# test or its children leave in the temporary folder (a run that exits or
# crashes before its own clean-up) goes with it. The test's status is this
# script's.
set -u
scratch=$(mktemp -d "${TMPDIR:-/tmp}/test.XXXXXX") || exit 125
# Open to every user, as the temporary folder itself is: some tests run the
# programs as another user on files in it.
chmod 755 "$scratch"
# A test may leave folders it made read-only.
trap 'chmod -R u+rwx "$scratch" 2>/dev/null; rm -rf "$scratch"' EXIT
TMPDIR=$scratch "$@"
