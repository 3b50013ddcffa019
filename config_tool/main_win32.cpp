// The Windows entry of vestropa-config: the arguments as the C runtime
// splits the wide command line (wmain, linked with -municode), made UTF-8
// (WTF-8) like the launcher's; the output UTF-8 to a pipe or a file and
// characters to a console (standard_text_win32.h).

#include <cstdio>
#include <cwchar>
#include <ostream>
#include <string>
#include <vector>

#include "standard_text_win32.h"
#include "tool.h"
#include "wide_text_win32.h"

int wmain(int argc, wchar_t* argv[]) {
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) arguments.push_back(NarrowText(argv[i], std::wcslen(argv[i])));
    StandardTextOutput outText(stdout);
    StandardTextOutput errorText(stderr);
    std::ostream out(&outText);
    std::ostream error(&errorText);
    const int status = RunConfigTool(arguments, out, error);
    errorText.Finish();
    return out && outText.Finish() ? status : 1;
}
