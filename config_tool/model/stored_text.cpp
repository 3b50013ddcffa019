/*
 * Shows how a Windows launcher using code page 1252 would read bytes stored as given that go
 * beyond ASCII. ASCII input, platforms that store text in a code page, and failed conversions all
 * yield nothing.
 */
#include "config_tool/model/stored_text.h"

#include <algorithm>

#include "platform/console/file_text.h"

namespace {

// Western European Windows, the ANSI code page most Windows systems have.
constexpr unsigned kExampleCodePage = 1252;

}  // namespace

std::optional<BytesAsGiven> BytesStoredAsGiven(std::string_view bytes) {
    const bool ascii =
        std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (ascii || !PlatformStoresBytesAsGiven()) return std::nullopt;
    BytesAsGiven note;
    note.codePage = kExampleCodePage;
    if (!PlatformCodePageToText(kExampleCodePage, bytes, &note.windowsReading)) return std::nullopt;
    return note;
}
