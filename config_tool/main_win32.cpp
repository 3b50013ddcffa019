// The Windows entry of vestropa-config: the arguments as the C runtime
// splits the wide command line (wmain, linked with -municode), made UTF-8
// (WTF-8) like the launcher's; the output characters to a console, and to a
// pipe or a file the code page its reader expects, or UTF-8 where the
// command asks (standard_text_win32.h).

#include <cstdio>
#include <cwchar>
#include <ostream>
#include <string>
#include <vector>

#include "config_tool/commands/tool.h"
#include "config_tool/output/messages.h"
#include "platform/console/secret_input.h"
#include "platform/console/standard_text_win32.h"
#include "platform/text/wide_text_win32.h"

int wmain(int argc, wchar_t* argv[]) {
    PlatformKeepSecretsOutOfDumps();
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) arguments.push_back(NarrowText(argv[i], std::wcslen(argv[i])));
    StandardTextOutput outText(stdout);
    StandardTextOutput errorText(stderr, LackingCharacterText);
    std::ostream out(&outText);
    std::ostream error(&errorText);
    const int status = RunConfigTool(arguments, out, error);
    // RunConfigTool has flushed every whole line and told of a character
    // refused; a last line without a line feed goes out here, and may be
    // refused too.
    const bool told = outText.Refused().has_value();
    const bool written = outText.Finish() && out;
    if (const auto refused = outText.Refused(); refused && !told) {
        WriteOutputRefusal(error, refused->character, refused->codePage);
    }
    errorText.Finish();
    // A reader that has gone was told of (or, for a command that only
    // reads, not) with the status the tool chose.
    return written || outText.ReaderGone() ? status : kToolOutputLost;
}
