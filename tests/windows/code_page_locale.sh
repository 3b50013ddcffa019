#!/bin/sh
# Makes the Unix locale under which Wine gives its programs the ANSI code
# page 932 (Japanese, double-byte: its second bytes include "\"):
#   code_page_locale.sh DIRECTORY
# compiles ja_JP.UTF-8 into DIRECTORY, for LOCPATH=DIRECTORY
# LC_ALL=ja_JP.UTF-8. UTF-8 keeps Wine's Unix file names able to hold every
# character; the locale's name alone sets the Windows code page.
set -e
mkdir -p "$1"
[ -d "$1/ja_JP.UTF-8" ] || localedef -i ja_JP -f UTF-8 "$1/ja_JP.UTF-8"
