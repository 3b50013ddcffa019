#pragma once

#include <string>

// A message of the system made part of a sentence: a final point, blanks
// and line ends dropped, and an initial capital made small unless the word
// is an abbreviation ("No such file" becomes "no such file", "ELOOP" stays).
std::string SystemMessageInSentence(std::string message);
