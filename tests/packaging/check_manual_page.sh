#!/bin/sh
# Checks the manual page of vestropa-config:
#   check_manual_page.sh MANUAL_PAGE [COMPLETION_SCRIPT]
# groff's and man's warnings (any at all fail, as lintian's man check
# would), and every command and option the bash completion offers is
# described in the page. The Windows build formats the page with
# -rwindows=1; that text must name nothing only POSIX systems have.
set -u
page=$1 completion=${2-}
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
for word in /proc /sys FIFO chattr setfacl chmod printf set-user-ID set-group-ID sticky; do
  if printf '%s\n' "$windows" | grep -q -F -e "$word"; then
    echo "in the Windows text: $word"
    status=1
  fi
done

# The words of the completion's word lists: commands and options, where a
# completion is given.
[ -n "$completion" ] || exit $status
text=$(MANWIDTH=80 MANPAGER=cat man -l "$page" 2>/dev/null)
words=$(sed -n 's/.*\(compgen -W \|options=\)"\([^"$]*\)".*/\2/p' "$completion" | tr ' ' '\n' | sort -u)
[ -n "$words" ] || { echo "no word lists found in $completion"; status=1; }
for word in $words; do
  [ "$word" = "--" ] && continue
  printf '%s\n' "$text" | grep -q -e "$word\b" || { echo "not in the manual page: $word"; status=1; }
done
exit $status
