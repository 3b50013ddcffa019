#pragma once

// Where set and encipher take their value: the command line, standard input
// (--stdin), or the terminal, asked twice without echo. Input that ends
// before a line blanks nothing; an empty line or answer is an empty value
// only with --allow-empty (an empty operand is one as it stands). A secret typed on
// the command line stays in the shell's history and shows in the process
// list while the command runs; the other two ways keep it off both.

#include <ostream>
#include <string>

#include "config_tool/cli/command_arguments.h"
#include "config_tool/output/messages.h"

// The value in the internal text: the operand at `operand` when there is
// one, else standard input with --stdin (one line; its line end dropped),
// else, with `ask`, typed at the terminal twice. False with the message
// written (with --json a failure on `out` too) and the status in `status`
// when there is none to take. `ask` also tells that the value is for a
// file (set, add), which a failure leaves unchanged.
bool TakeValue(const CommandArguments& parsed, std::size_t operand, bool ask, std::string* value, std::ostream& out,
               std::ostream& err, int* status);

// The file's bytes for the value `text` (TakeValue's), in the file's code
// page. False with the failure reported (for `file`, which is unchanged)
// and the status in `status` when that code page lacks one of its
// characters. A value that did not stand on the command line may be a
// secret: it is not shown.
bool ValueFileBytes(const CommandArguments& parsed, std::size_t operand, const std::string& text,
                    const std::string& file, std::string* bytes, std::ostream& out, std::ostream& err, int* status);

// On the launcher's record, a name no program has because a character of
// `text` is stored in the file's code page with a byte "\\", "/" or ":"
// (code page 932's second byte 0x5C): `failure`, the refusal, names it.
void NameSeparatorByte(const CommandArguments& parsed, const std::string& text, Failure* failure);
