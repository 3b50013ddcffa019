#include "platform/text/wide_text_win32.h"

#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "platform/text/wtf8.h"

// wchar_t is a UTF-16 unit on Windows, but a type of its own: the units are
// copied one by one rather than the buffer taken as the other type.
static_assert(sizeof(wchar_t) == sizeof(char16_t));

bool WidenText(const char* text, std::wstring* wide) {
    const std::size_t length = std::strlen(text);
    const std::size_t units = Wtf8ToUtf16(text, length, nullptr);
    if (units == kNotWtf8) return false;
    std::u16string utf16(units, u'\0');
    Wtf8ToUtf16(text, length, utf16.data());
    wide->assign(utf16.begin(), utf16.end());
    return true;
}

std::string NarrowText(const wchar_t* text, std::size_t length) {
    const std::u16string utf16(text, text + length);
    std::string narrow(Utf16ToWtf8(utf16.data(), utf16.size(), nullptr), '\0');
    Utf16ToWtf8(utf16.data(), utf16.size(), narrow.data());
    return narrow;
}

char** NarrowArguments(int argc, const wchar_t* const argv[]) {
    if (argc < 0) argc = 0;
    const auto count = static_cast<std::size_t>(argc);
    std::size_t textSize = 0;
    for (std::size_t i = 0; i < count; ++i) textSize += NarrowText(argv[i], std::wcslen(argv[i])).size() + 1;
    // The pointers first, then the texts, each with its terminator.
    const std::size_t pointersSize = (count + 1) * sizeof(char*);
    auto* block = static_cast<char*>(std::malloc(pointersSize + textSize));
    if (block == nullptr) return nullptr;
    auto** narrow = reinterpret_cast<char**>(block);
    char* text = block + pointersSize;
    for (std::size_t i = 0; i < count; ++i) {
        const std::string argument = NarrowText(argv[i], std::wcslen(argv[i]));
        std::memcpy(text, argument.c_str(), argument.size() + 1);
        narrow[i] = text;
        text += argument.size() + 1;
    }
    narrow[count] = nullptr;
    return narrow;
}
