#!/bin/sh
# Each option's name is written once, in the tool's table: no code or
# sentence of vestropa-config writes one elsewhere.
#   check_option_names.sh CONFIG_TOOL_DIR
# The table: the names (output/tool_names.h), the option entries
# (cli/command_table.cpp) and the command entries with their paragraphs
# (commands/tool_commands.cpp). Comments may name options, and the
# completion script the one option it asks the table with.
set -u
cd "$1" || exit 1
status=0
for file in $(find . -name '*.cpp' -o -name '*.h' | sort); do
  case $file in
    ./output/tool_names.h | ./cli/command_table.cpp | ./commands/tool_commands.cpp) continue ;;
  esac
  found=$(sed -e 's#^[[:space:]]*//.*##' -e 's#[[:space:]]//[[:space:]].*##' "$file" |
    grep -n -e '--[a-z]')
  [ -z "$found" ] || { printf '%s\n' "$found" | sed "s#^#$file:#"; status=1; }
done
exit $status
