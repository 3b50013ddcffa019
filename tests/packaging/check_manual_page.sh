#!/bin/sh
# Checks the manual page of vestropa-config:
#   check_manual_page.sh MANUAL_PAGE
# groff's and man's warnings (any at all fail, as lintian's man check
# would), and the Windows build's text (-rwindows=1) names nothing only
# POSIX systems have. That the page describes every command and option of
# the tool's table is option_table's check.
set -u
page=$1
status=0

warnings=$(groff -ww -z -man "$page" 2>&1)
[ -z "$warnings" ] || { echo "groff:"; echo "$warnings"; status=1; }
warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)
[ -z "$warnings" ] || { echo "man:"; echo "$warnings"; status=1; }

# The Windows build's text (-rwindows=1): no warnings either, and nothing
# of what only POSIX systems have.
warnings=$(groff -ww -z -rwindows=1 -man "$page" 2>&1)
[ -z "$warnings" ] || { echo "groff -rwindows=1:"; echo "$warnings"; status=1; }
windows=$(groff -rwindows=1 -man -Tutf8 -P-cbou "$page" 2>/dev/null)
for word in /proc /sys /dev/ FIFO chattr setfacl chmod printf set-user-ID set-group-ID sticky POSIX SIGKILL iconv; do
  if printf '%s\n' "$windows" | grep -q -F -e "$word"; then
    echo "in the Windows text: $word"
    status=1
  fi
done

exit $status
