#!/bin/sh
# Starts or stops the Wine session the Windows tests run in:
#   wine_session.sh start|stop WINE_LOADER
# WINEPREFIX names the prefix (made on the first start, which takes a
# while). The server is kept up between the tests, with Wine's own service
# processes: started from a test instead, those would inherit CTest's
# output pipe and keep it waiting.
set -e
loader=$2
server="$(dirname "$loader")/wineserver64"
[ -x "$server" ] || server=wineserver
case "$1" in
  start)
    mkdir -p "${WINEPREFIX:?}"
    "$server" -p >/dev/null 2>&1
    "$loader" wineboot -i >/dev/null 2>&1
    ;;
  stop)
    "$server" -k >/dev/null 2>&1 || true
    ;;
esac
