/*
 * Fetches the system's text for an error code and sets it in a sentence.
 */
#include "platform/text/system_message_win32.h"

#include "platform/text/system_message.h"
#include "platform/text/wide_text_win32.h"

std::string SystemErrorText(DWORD error) {
    wchar_t* text = nullptr;
    const DWORD length =
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    const std::string narrow = SystemMessageInSentence(length > 0 ? NarrowText(text, length) : std::string());
    LocalFree(text);
    // An empty or failed lookup still yields "system error (error N)", so the code is never lost.
    return (narrow.empty() ? "system error" : narrow) + " (error " + std::to_string(error) + ")";
}
