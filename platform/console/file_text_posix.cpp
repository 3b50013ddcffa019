#include <iconv.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "platform/console/file_text.h"
#include "platform/text/system_message.h"
#include "platform/text/wtf8.h"

namespace {

std::optional<unsigned> g_fileCodePage;

// The C library's name of a code page: only these names of our own reach
// iconv_open, never a text the user gave.
std::string ConverterName(unsigned codePage) { return codePage == 65001 ? "UTF-8" : "CP" + std::to_string(codePage); }

// An iconv conversion, given back when it goes.
class Converter {
public:
    Converter(const std::string& to, const std::string& from) : converter_(iconv_open(to.c_str(), from.c_str())) {}
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    ~Converter() {
        if (ready()) iconv_close(converter_);
    }

    // iconv_open's failure is the descriptor (iconv_t)-1.
    bool ready() const { return reinterpret_cast<std::intptr_t>(converter_) != -1; }

    // Converts `in` from its start, appending to `out`, until the end or
    // the first sequence it cannot convert: the count of bytes of `in`
    // taken. Starts from the conversion's first state, and flushes what it
    // holds back at the end (code pages 1255 and 1258 hold a base
    // character back until they see whether a combining one follows).
    std::size_t Convert(std::string_view in, std::string* out) {
        iconv(converter_, nullptr, nullptr, nullptr, nullptr);
        std::string input(in);
        char* next = input.data();
        std::size_t left = input.size();
        char buffer[1024];
        bool more = true;
        while (more) {
            char* into = buffer;
            std::size_t room = sizeof buffer;
            const bool done = iconv(converter_, &next, &left, &into, &room) != static_cast<std::size_t>(-1);
            more = !done && errno == E2BIG;
            out->append(buffer, static_cast<std::size_t>(into - buffer));
        }
        char* into = buffer;
        std::size_t room = sizeof buffer;
        iconv(converter_, nullptr, nullptr, &into, &room);
        out->append(buffer, static_cast<std::size_t>(into - buffer));
        return input.size() - left;
    }

private:
    iconv_t converter_;
};

// The bytes of code page `codePage` for UTF-8 `text`, checked to read back
// as the same text: no character becomes a look-alike.
bool Encode(unsigned codePage, std::string_view text, std::string* bytes) {
    Converter encoder(ConverterName(codePage), "UTF-8");
    Converter decoder("UTF-8", ConverterName(codePage));
    if (!encoder.ready() || !decoder.ready()) return false;
    bytes->clear();
    if (encoder.Convert(text, bytes) != text.size()) return false;
    std::string again;
    return decoder.Convert(*bytes, &again) == bytes->size() && again == text;
}

// The chosen code page's reading, made once: show reads every text of the
// file through it.
std::unique_ptr<Converter> g_fileDecoder;

// The bytes the chosen code page found no character for, marked.
std::array<bool, 256> g_unmapped{};

// `bytes` as the conversion `decoder` reads them.
void Decode(Converter& decoder, std::string_view bytes, std::string* text) {
    text->clear();
    // A byte without a character, or a sequence cut short at the end, stays
    // the byte it is, which is no UTF-8 text: shown as bytes that are no
    // text are, escaped. The reading goes on after it.
    while (!bytes.empty()) {
        const std::size_t taken = decoder.Convert(bytes, text);
        if (taken == bytes.size()) break;
        text->push_back(bytes[taken]);
        bytes.remove_prefix(taken + 1);
    }
}

}  // namespace

bool PlatformChooseFileCodePage(unsigned codePage, std::string* reason) {
    Converter encoder(ConverterName(codePage), "UTF-8");
    auto decoder = std::make_unique<Converter>("UTF-8", ConverterName(codePage));
    if (!encoder.ready() || !decoder->ready()) {
        *reason = SystemMessageInSentence(std::strerror(errno));
        return false;
    }
    g_fileCodePage = codePage;
    g_fileDecoder = std::move(decoder);
    g_unmapped = {};
    return true;
}

void PlatformForgetFileCodePage() {
    g_fileCodePage.reset();
    g_fileDecoder.reset();
    g_unmapped = {};
}

bool PlatformInternalToFileText(const std::string& text, std::string* bytes) {
    if (!g_fileCodePage) {
        *bytes = text;
        return true;
    }
    return Encode(*g_fileCodePage, text, bytes);
}

bool PlatformCodePageToText(unsigned codePage, std::string_view bytes, std::string* text) {
    if (g_fileDecoder && g_fileCodePage == codePage) {
        Decode(*g_fileDecoder, bytes, text);
        return true;
    }
    Converter decoder("UTF-8", ConverterName(codePage));
    if (!decoder.ready()) return false;
    Decode(decoder, bytes, text);
    return true;
}

std::string PlatformFileTextToText(std::string_view bytes) {
    if (!g_fileDecoder) return std::string(bytes);
    std::string text;
    Decode(*g_fileDecoder, bytes, &text);
    // Marks what of the reading is no UTF-8: the bytes kept as they are, and
    // those the conversion let through (65001 passes F4 90 80 80, beyond
    // U+10FFFF, and a surrogate's three bytes).
    for (std::size_t at = 0; at < text.size();) {
        const Wtf8Sequence sequence = DecodeWtf8Sequence(text.data() + at, text.size() - at);
        const std::size_t length = sequence.length == 0 ? 1 : sequence.length;
        if (sequence.length == 0 || IsSurrogate(sequence.code)) {
            for (std::size_t i = at; i < at + length; ++i) g_unmapped[static_cast<unsigned char>(text[i])] = true;
        }
        at += length;
    }
    return text;
}

std::string PlatformUnmappedFileBytes() {
    std::string bytes;
    for (std::size_t byte = 0; byte < g_unmapped.size(); ++byte) {
        if (g_unmapped[byte]) bytes.push_back(static_cast<char>(byte));
    }
    return bytes;
}

bool PlatformStoresBytesAsGiven() { return !g_fileCodePage; }
