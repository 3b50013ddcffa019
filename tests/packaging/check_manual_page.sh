#!/bin/sh
# Checks the manual page of vestropa-config:
#   check_manual_page.sh MANUAL_PAGE
# groff's and man's warnings (any at all fail, as lintian's man check
# would). That the page describes every command and option of the tool's
# table is option_table's check.
set -u
page=$1
status=0

warnings=$(groff -ww -z -man "$page" 2>&1)
[ -z "$warnings" ] || { echo "groff:"; echo "$warnings"; status=1; }
warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)
[ -z "$warnings" ] || { echo "man:"; echo "$warnings"; status=1; }

exit $status
