#include "in_place_rewrite.h"

#include <algorithm>
#include <vector>

namespace {

// How much of the bytes after the change is moved at once.
constexpr std::size_t kMoveBufferSize = 65536;

// Reads exactly `size` bytes from `offset`: the file must still hold them.
bool ReadExactly(InPlaceFile& file, std::uint64_t offset, char* buffer, std::size_t size, SystemFailure* failure) {
    for (std::size_t done = 0; done < size;) {
        const long count = file.ReadAt(offset + done, buffer + done, size - done, failure);
        if (count < 0) return false;
        if (count == 0) {
            *failure = StepFailure(SystemStep::kShortened);
            return false;
        }
        done += static_cast<std::size_t>(count);
    }
    return true;
}

// Moves the `length` bytes at `from` to `to`, a buffer at a time: from
// their end when they move towards the end of the file, from their start
// otherwise, so that no byte is overwritten before it has moved.
bool Move(InPlaceFile& file, std::uint64_t from, std::uint64_t to, std::uint64_t length, SystemFailure* failure) {
    std::vector<char> buffer(static_cast<std::size_t>(std::min<std::uint64_t>(length, kMoveBufferSize)));
    const bool backwards = to > from;
    for (std::uint64_t moved = 0; moved < length;) {
        const auto size = static_cast<std::size_t>(std::min<std::uint64_t>(buffer.size(), length - moved));
        const std::uint64_t at = backwards ? length - moved - size : moved;
        if (!ReadExactly(file, from + at, buffer.data(), size, failure) ||
            !file.WriteAt(to + at, std::string_view(buffer.data(), size), failure)) {
            return false;
        }
        moved += size;
    }
    return true;
}

}  // namespace

bool RewriteInPlace(InPlaceFile& file, std::uint64_t offset, std::uint64_t oldLength, std::string_view bytes,
                    SystemFailure* failure) {
    std::uint64_t length = 0;
    if (!file.Length(&length, failure)) return false;
    if (offset > length || oldLength > length - offset) {
        *failure = StepFailure(SystemStep::kShortened);
        return false;
    }
    const std::uint64_t restFrom = offset + oldLength;
    const std::uint64_t restTo = offset + bytes.size();
    const std::uint64_t restLength = length - restFrom;
    if (restTo != restFrom && !Move(file, restFrom, restTo, restLength, failure)) return false;
    if (!bytes.empty() && !file.WriteAt(offset, bytes, failure)) return false;
    return restTo >= restFrom || file.SetLength(restTo + restLength, failure);
}
