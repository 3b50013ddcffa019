#!/usr/bin/env bash
# Holds the bash completion and the manual page to the tool's option table,
# as the tool's own help prints it:
#   check_option_table.sh TOOL COMPLETION_SCRIPT MANUAL_PAGE
# For each command, the completion offers exactly the options of its usage
# line (and --help); the manual page's SYNOPSIS gives it exactly those
# options, and each option's entry under OPTIONS names every command that
# takes it.
set -u
tool=$1 completion=$2 page=$3
# The completion asks the tool, which it finds as the command line names it.
PATH=$(cd "$(dirname "$tool")" && pwd):$PATH
status=0
fail() { echo "$*"; status=1; }

# The commands, from the tool's help: "  NAME ..." lines before the one for
# help itself.
mapfile -t commands < <("$tool" --help | awk '/^  help /{exit} /^  [a-z]+( |$)/{print $1}')
[ ${#commands[@]} -gt 0 ] || fail "no commands in: $tool --help"

# The options of a command's usage line ("--" among them where it takes
# one), one a line, sorted: in brackets, or without them where the command
# cannot do without them (add's --section).
usage_options() {
    "$tool" help "$1" | awk 'NR == 1 || /^    [^ ]/ {print; next} {exit}' | grep -oE '(\[| )--[a-z0-9-]*' |
        sed 's/^[[ ]//' | sort -u
}

# The options the completion offers after "vestropa-config COMMAND --".
# shellcheck source=/dev/null
source "$completion"
offered_options() {
    COMP_WORDS=(vestropa-config "$1" --)
    COMP_CWORD=2
    _vestropa_config
    printf '%s\n' "${COMPREPLY[@]}" | sort -u
}

# The options of a command's lines in the SYNOPSIS, from the page's source.
synopsis_options() {
    awk -v command="$1" '
        /^\.SH / { synopsis = ($2 == "SYNOPSIS") }
        synopsis && $0 ~ "^\\.B vestropa-config " command "( |$)" { inside = 1 }
        synopsis && /^\.br/ { inside = 0 }
        inside { print }' "$page" | grep -o '\\-\\-[a-z0-9\\-]*' | sed 's/\\-/-/g' | sort -u
}

# The paragraph of an option under OPTIONS, rendered.
rendered=$(MANWIDTH=200 MANPAGER=cat man -l "$page" 2>/dev/null)
option_entry() {
    printf '%s\n' "$rendered" | awk -v option="$1" '
        /^[A-Z]/ { options = ($1 == "OPTIONS") ; next }
        options && /^       -/ { inside = ($1 == option || $1 == option ",") }
        options && inside { print }'
}

declare -A takers
for command in "${commands[@]}"; do
    expected=$(usage_options "$command")
    [ -n "$expected" ] || fail "$command: no usage line from $tool help $command"
    want=$(printf '%s\n--help\n' "$expected" | sort -u)
    got=$(offered_options "$command")
    [ "$got" = "$want" ] || fail "completion of $command offers: $(echo $got); the table: $(echo $want)"
    got=$(synopsis_options "$command")
    [ "$got" = "$expected" ] || fail "SYNOPSIS of $command gives: $(echo $got); the table: $(echo $expected)"
    for option in $expected; do
        [ "$option" = "--" ] || takers[$option]+=" $command"
    done
done
for option in "${!takers[@]}"; do
    entry=$(option_entry "$option")
    [ -n "$entry" ] || { fail "OPTIONS has no entry for $option"; continue; }
    read -ra names <<<"${takers[$option]}"
    if [ ${#names[@]} -eq ${#commands[@]} ]; then
        grep -qi 'every command\|any command\|all commands' <<<"$entry" || fail "OPTIONS: $option does not say every command takes it"
        continue
    fi
    for command in "${names[@]}"; do
        grep -qw -- "$command" <<<"$entry" || fail "OPTIONS: the entry of $option does not name $command"
    done
done
exit $status
