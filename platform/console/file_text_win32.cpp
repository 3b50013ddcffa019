#include <windows.h>

#include <optional>

#include "platform/console/file_text.h"
#include "platform/console/file_text_win32.h"
#include "platform/launcher/platform.h"
#include "platform/text/system_message_win32.h"
#include "platform/text/wide_text_win32.h"

namespace {

// GB18030 holds every character, so it takes no WC_NO_BEST_FIT_CHARS.
constexpr unsigned kGb18030 = 54936;

bool IsHighSurrogate(wchar_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(wchar_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// The code page's bytes for all of `text`, or false when it lacks a
// character. Whole texts only: where that fails, CodePageTextOf goes
// character by character to find the first one lacking.
bool Convert(std::wstring_view text, unsigned codePage, std::string* bytes) {
    bytes->clear();
    if (text.empty()) return true;
    const int units = static_cast<int>(text.size());
    if (codePage == CP_UTF8 || codePage == kGb18030) {
        // Every character is there, but no lone surrogate, which these code
        // pages take no flag to report (WC_ERR_INVALID_CHARS is not taken
        // for GB18030 everywhere).
        for (std::size_t at = 0; at < text.size(); ++at) {
            if (IsHighSurrogate(text[at]) && at + 1 < text.size() && IsLowSurrogate(text[at + 1])) {
                ++at;
            } else if (IsHighSurrogate(text[at]) || IsLowSurrogate(text[at])) {
                return false;
            }
        }
        const int size = WideCharToMultiByte(codePage, 0, text.data(), units, nullptr, 0, nullptr, nullptr);
        if (size <= 0) return false;
        bytes->resize(static_cast<std::size_t>(size));
        return WideCharToMultiByte(codePage, 0, text.data(), units, bytes->data(), size, nullptr, nullptr) == size;
    }
    // WC_NO_BEST_FIT_CHARS: a character the code page lacks takes the default
    // character and is reported, not replaced by a look-alike. (A few code
    // pages, ISO-2022 and the like, take no flags: they would fail here,
    // and so refuse, rather than convert with best fit.)
    BOOL defaultUsed = FALSE;
    const int size =
        WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, text.data(), units, nullptr, 0, nullptr, &defaultUsed);
    if (size <= 0 || defaultUsed) return false;
    bytes->resize(static_cast<std::size_t>(size));
    return WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, text.data(), units, bytes->data(), size, nullptr,
                               &defaultUsed) == size &&
           !defaultUsed;
}

}  // namespace

bool CodePageTextOf(std::wstring_view text, unsigned codePage, std::string* bytes, std::size_t* lacking) {
    if (Convert(text, codePage, bytes)) return true;
    // Character by character (a surrogate pair is one) up to the first the
    // code page lacks. The code pages where a character's bytes depend on
    // its neighbours' (ISO-2022, UTF-7) take no flags and fail above
    // whatever the text.
    std::string done;
    std::string one;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t units =
            IsHighSurrogate(text[at]) && at + 1 < text.size() && IsLowSurrogate(text[at + 1]) ? 2 : 1;
        if (!Convert(text.substr(at, units), codePage, &one)) {
            *bytes = done;
            *lacking = at;
            return false;
        }
        done += one;
        at += units;
    }
    // Each character converts alone but not the whole: refused all the
    // same, at the start.
    bytes->clear();
    *lacking = 0;
    return false;
}

namespace {

// The code page chosen for the file's texts; none: the ANSI code page.
std::optional<unsigned> g_fileCodePage;

}  // namespace

bool PlatformChooseFileCodePage(unsigned codePage, std::string* reason) {
    CPINFO information;
    if (GetCPInfo(codePage, &information) == 0) {
        *reason = SystemErrorText(GetLastError());
        return false;
    }
    g_fileCodePage = codePage;
    return true;
}

void PlatformForgetFileCodePage() { g_fileCodePage.reset(); }

bool PlatformInternalToFileText(const std::string& text, std::string* bytes) {
    std::wstring wide;
    if (!WidenText(text.c_str(), &wide)) return false;
    std::size_t lacking = 0;
    return CodePageTextOf(wide, g_fileCodePage ? *g_fileCodePage : GetACP(), bytes, &lacking);
}

// No flags, as the launcher reads the file (and the A functions convert): a
// byte without a character becomes the code page's default one.
bool PlatformCodePageToText(unsigned codePage, std::string_view bytes, std::string* text) {
    text->clear();
    if (bytes.empty()) return true;
    const int length = static_cast<int>(bytes.size());
    const int units = MultiByteToWideChar(codePage, 0, bytes.data(), length, nullptr, 0);
    if (units <= 0) return false;
    std::wstring wide(static_cast<std::size_t>(units), L'\0');
    if (MultiByteToWideChar(codePage, 0, bytes.data(), length, wide.data(), units) != units) return false;
    *text = NarrowText(wide.data(), wide.size());
    return true;
}

std::string PlatformFileTextToText(std::string_view bytes) {
    std::string text;
    if (g_fileCodePage && PlatformCodePageToText(*g_fileCodePage, bytes, &text)) return text;
    text.assign(PlatformFileTextToInternal(bytes.data(), bytes.size(), nullptr), '\0');
    PlatformFileTextToInternal(bytes.data(), bytes.size(), text.data());
    return text;
}

std::string PlatformUnmappedFileBytes() { return {}; }

bool PlatformStoresBytesAsGiven() { return false; }
