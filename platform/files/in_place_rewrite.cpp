#include "platform/files/in_place_rewrite.h"

#include <string>

namespace {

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

// The file's length, the range checked against it.
bool LengthAround(InPlaceFile& file, std::uint64_t offset, std::uint64_t oldLength, std::uint64_t* length,
                  SystemFailure* failure) {
    if (!file.Length(length, failure)) return false;
    if (offset > *length || oldLength > *length - offset) {
        *failure = StepFailure(SystemStep::kShortened);
        return false;
    }
    return true;
}

}  // namespace

InPlaceResult CheckRewriteInPlace(InPlaceFile& file, std::uint64_t offset, std::uint64_t oldLength,
                                  std::uint64_t newSize, SystemFailure* failure) {
    std::uint64_t length = 0;
    if (!LengthAround(file, offset, oldLength, &length, failure)) return InPlaceResult::kFailed;
    if (newSize == oldLength) return InPlaceResult::kWritten;
    const std::uint64_t rest = length - offset - oldLength;
    if (oldLength + rest > kInPlaceMoveLimit) return InPlaceResult::kTooFar;
    const std::uint64_t newLength = length - oldLength + newSize;
    if (newLength > length && !file.HasRoom(length, newLength, failure)) return InPlaceResult::kFailed;
    return InPlaceResult::kWritten;
}

// A change of the same length is one write of its bytes. Any other moves
// the bytes after it: they and the old range are held in memory (bounded
// by kInPlaceMoveLimit), the room for a longer file reserved first, and the
// changed range and the moved rest go out in one write, the length set
// after it where the file shrinks. A failure on the way puts the old bytes
// and the old length back.
InPlaceResult RewriteInPlace(InPlaceFile& file, std::uint64_t offset, std::uint64_t oldLength, std::string_view bytes,
                             SystemFailure* failure) {
    const InPlaceResult checked = CheckRewriteInPlace(file, offset, oldLength, bytes.size(), failure);
    if (checked != InPlaceResult::kWritten) return checked;
    std::uint64_t length = 0;
    if (!file.Length(&length, failure)) return InPlaceResult::kFailed;
    const bool sameLength = bytes.size() == oldLength;
    const auto heldLength = static_cast<std::size_t>(sameLength ? oldLength : length - offset);
    std::string held(heldLength, '\0');
    if (!ReadExactly(file, offset, held.data(), held.size(), failure)) return InPlaceResult::kFailed;
    std::string written(bytes);
    if (!sameLength) written.append(held, static_cast<std::size_t>(oldLength), std::string::npos);
    const std::uint64_t newLength = sameLength ? length : offset + written.size();
    if (newLength > length && !file.Reserve(length, newLength, failure)) return InPlaceResult::kFailed;
    if (file.WriteAt(offset, written, failure) && (newLength >= length || file.SetLength(newLength, failure))) {
        return InPlaceResult::kWritten;
    }
    // The first failure is the one told; putting the old bytes back is
    // tried whatever it fails with.
    SystemFailure ignored;
    if (file.WriteAt(offset, held, &ignored) && newLength > length) file.SetLength(length, &ignored);
    return InPlaceResult::kFailed;
}
