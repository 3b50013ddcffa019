#!/usr/bin/env bash
# Checks the bash completion of vestropa-config as bash runs it: the words
# it offers for a command line typed so far.
#   check_completion.sh COMPLETION_SCRIPT TOOL
# The script asks the tool, which it finds as the command line names it.
set -u
source "$1"
PATH=$(cd "$(dirname "$2")" && pwd):$PATH
status=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
touch "my file.ini" kalverion.ini

# offers WORD... :: EXPECTED...: the words bash would be offered for the
# command line WORD... (the last one being typed).
offers() {
    local words=() expected=()
    while [ "$1" != "::" ]; do words+=("$1"); shift; done
    shift
    expected=("$@")
    COMP_WORDS=("${words[@]}")
    COMP_CWORD=$((${#words[@]} - 1))
    _vestropa_config
    local got want
    got=$(printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' '|')
    want=$(printf '%s\n' "${expected[@]}" | sort | tr '\n' '|')
    if [ "$got" != "$want" ]; then
        echo "vestropa-config ${words[*]}: offered '$got', expected '$want'"
        status=1
    fi
}

offers vestropa-config sh :: show
offers vestropa-config help s :: show set
offers vestropa-config check my :: "my file.ini"
offers vestropa-config get "" :: kalverion.ini "my file.ini"
offers vestropa-config set kalverion.ini --dr :: --dry-run
offers vestropa-config set kalverion.ini --al :: --allow-empty --allow-no-program --allow-unsafe-path
offers vestropa-config set kalverion.ini --allow-u :: --allow-unsafe-path
offers vestropa-config set kalverion.ini --d :: --dry-run
offers vestropa-config set kalverion.ini -- --d ::
offers vestropa-config get kalverion.ini --key "" ::
offers vestropa-config set kalverion.ini --wait "" ::
offers vestropa-config set kalverion.ini --br :: --break-hard-links
offers vestropa-config get kalverion.ini --key= ::
offers vestropa-config get kalverion.ini --key = "" ::
offers vestropa-config get kalverion.ini --json "" ::
offers vestropa-config explain -- my :: "my file.ini"
offers vestropa-config a :: add
offers vestropa-config help r :: remove
offers vestropa-config remove "" :: kalverion.ini "my file.ini"
offers vestropa-config add kalverion.ini --st :: --stdin
offers vestropa-config set kalverion.ini --code-page 125 :: 1250 1251 1252 1253 1254 1255 1256 1257 1258
offers vestropa-config get kalverion.ini --code-page=93 :: --code-page=932 --code-page=936
offers vestropa-config show kalverion.ini --code-page = 9 :: 932 936 949 950
offers vestropa-config add kalverion.ini --code-page 932 "" ::
exit $status
