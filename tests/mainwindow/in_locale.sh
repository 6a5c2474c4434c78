#!/bin/sh
# in_locale.sh LOCALE CHARMAP COMMAND...: runs COMMAND with LC_ALL set to
# LOCALE.CHARMAP, a locale made for the run (localedef) in a folder of its
# own, so that no locale needs installing on the machine.
set -eu
locale=$1
charmap=$2
shift 2
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
localedef -i "$locale" -f "$charmap" "$folder/$locale.$charmap"
LOCPATH=$folder LC_ALL=$locale.$charmap "$@"
