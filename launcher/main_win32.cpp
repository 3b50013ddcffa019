// The Windows entry: the arguments as the C runtime splits the wide command
// line (wmain, linked with -municode), never through the ANSI code page, so
// no character is lost or mapped to a look-alike. Inside they are UTF-8
// (WTF-8), the launcher's bytes; the platform seam turns paths and the
// child's command line back into UTF-16.

#include "launcher/launcher.h"
#include "platform/launcher/platform.h"
#include "platform/text/wide_text_win32.h"

int wmain(int argc, wchar_t* argv[]) {
    char** arguments = NarrowArguments(argc, argv);
    if (arguments == nullptr) {
        // No memory even for the arguments: nothing can be started.
        PlatformWriteStdout(kChildNotStartedMessage);
        PlatformExit(kStatusNotStarted);
    }
    RunLauncher(argc, arguments, PlatformIsInternalLeadByte);
}
