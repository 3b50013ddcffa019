#pragma once

#include <cstddef>
#include <string>

#include "text_line_reader.h"

// Hands the bytes of a string to a TextLineReader, counting what it gave.
struct ByteStringSource {
    const std::string* bytes;
    std::size_t handedOut;
};

// `source` must outlive every read through the result.
ByteSource ReadFromByteString(ByteStringSource* source);
