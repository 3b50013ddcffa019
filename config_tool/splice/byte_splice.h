#pragma once

// The one range of a file a change replaces: the model plans it, the edit
// puts it in place. It stands apart from both, which sit beside each
// other and include neither the other.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

// The bytes `replaced` at `offset` become `bytes`: an insertion replaces
// nothing, a removal puts nothing in.
struct ByteSplice {
    std::uint64_t offset = 0;
    std::string replaced;  // what the range holds, as the planner read it
    std::string bytes;
    // Bytes of `replaced`'s length that read as `bytes` do, where the
    // change has such a form (a shorter value zero-padded to the old
    // field's blocks): a write in place then moves nothing. Empty where
    // there is none.
    std::string sameLength;

    bool operator==(const ByteSplice&) const = default;
};

// Reading the file through a splice: where the byte at `at` of the spliced
// text comes from, and how many bytes from there, at most `size`, come from
// the same place (the file's bytes after the range run to the file's end).
struct SplicedPiece {
    bool fromFile = true;    // else from the splice's bytes
    std::uint64_t from = 0;  // the offset in the file, or in `bytes`
    std::size_t length = 0;
};

inline SplicedPiece SplicedPieceAt(const ByteSplice& splice, std::uint64_t at, std::size_t size) {
    const std::uint64_t bytesEnd = splice.offset + splice.bytes.size();
    if (at < splice.offset) {
        return {true, at, static_cast<std::size_t>(std::min<std::uint64_t>(size, splice.offset - at))};
    }
    if (at < bytesEnd) {
        const auto from = static_cast<std::size_t>(at - splice.offset);
        return {false, from, std::min(size, splice.bytes.size() - from)};
    }
    return {true, at - bytesEnd + splice.offset + splice.replaced.size(), size};
}
