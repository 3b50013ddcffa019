#include <windows.h>

#include "platform/console/environment.h"
#include "platform/text/wide_text_win32.h"

bool PlatformEnvironmentText(const char* name, std::string* value) {
    std::wstring wideName;
    if (!WidenText(name, &wideName)) return false;
    std::wstring text(256, L'\0');
    for (;;) {
        SetLastError(ERROR_SUCCESS);
        const DWORD length = GetEnvironmentVariableW(wideName.c_str(), text.data(), static_cast<DWORD>(text.size()));
        // 0 is an empty value too, but then the system says no error.
        if (length == 0 && GetLastError() == ERROR_ENVVAR_NOT_FOUND) return false;
        if (length < text.size()) {
            *value = NarrowText(text.data(), length);
            return true;
        }
        // Too small: `length` is the size it needs, the terminator included.
        text.assign(length, L'\0');
    }
}
