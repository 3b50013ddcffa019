#pragma once

// Bash completion from the command table: the hidden
// `vestropa-config --complete CWORD WORD...` that the completion script
// (vestropa-config.bash) asks, with bash's COMP_CWORD and the words of
// COMP_WORDS after the program's name. Its answer is a line "words" and
// the words to offer, one a line, or the line "files" where a path goes
// (bash offers the file names), or nothing.

#include <span>
#include <string>
#include <vector>

#include "config_tool/cli/command_table.h"

// `wordIndex` counts the program's name as word 0, as COMP_CWORD does;
// `words` are those after it.
std::string CompletionAnswer(std::span<const CommandEntry> commands, std::size_t wordIndex,
                             const std::vector<std::string>& words);
