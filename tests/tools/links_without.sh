#!/bin/sh
# Fails when a program loads a library at its start, directly or through
# another library.
#
#   tests/tools/links_without.sh <program> <library name>
set -eu

libraries=$(ldd "$1")
if printf '%s\n' "$libraries" | grep -F "$2"; then
    echo "$1 loads $2 at its start" >&2
    exit 1
fi
