#include <windows.h>

#include "file_text.h"
#include "wide_text_win32.h"

bool PlatformInternalToFileText(const std::string& text, std::string* bytes) {
    bytes->clear();
    if (text.empty()) return true;
    std::wstring wide;
    if (!WidenText(text.c_str(), &wide)) return false;
    // WC_NO_BEST_FIT_CHARS: a character the code page lacks is reported, not
    // replaced by a look-alike ("Ω" must not become "O").
    const int length = static_cast<int>(wide.size());
    BOOL defaultUsed = FALSE;
    const int size =
        WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), length, nullptr, 0, nullptr, &defaultUsed);
    if (size <= 0 || defaultUsed) return false;
    bytes->resize(static_cast<std::size_t>(size));
    WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), length, bytes->data(), size, nullptr, &defaultUsed);
    return !defaultUsed;
}
