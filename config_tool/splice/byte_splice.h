#pragma once

// The one range of a file a change replaces: the model plans it, the edit
// puts it in place. It stands apart from both, which sit beside each
// other and include neither the other.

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
