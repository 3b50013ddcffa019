// The launcher's read of bytes another program has locked for a moment, with
// the system's read and pause replaced: Wine does not enforce byte-range
// locks on reads, so only this seam shows a read failing for one.

#include "platform/launcher/locked_read.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A read that fails for a lock `locked` times, then gives `then`.
struct ScriptedRead {
    unsigned locked;
    ReadAttempt then;
    unsigned tries = 0;
};

ReadAttempt Try(void* context) {
    auto* script = static_cast<ScriptedRead*>(context);
    return script->tries++ < script->locked ? ReadAttempt{-1, true} : script->then;
}

std::vector<unsigned> g_pauses;

void RecordPause(unsigned milliseconds) { g_pauses.push_back(milliseconds); }

TEST(LockedRead, TriesALockedReadAgainForUpToASecond) {
    const ReadAttempt read = {512, false};
    const ReadAttempt failed = {-1, false};
    const struct {
        const char* name;
        unsigned locked;
        ReadAttempt then;
        long count;
        unsigned tries;
    } rows[] = {
        {"read at once", 0, read, 512, 1},
        {"end of the file", 0, {0, false}, 0, 1},
        {"another failure: not tried again", 0, failed, -1, 1},
        {"locked for a moment", 3, read, 512, 4},
        {"locked, then another failure", 2, failed, -1, 3},
        {"locked until the last try", kLockedReadPauses, read, 512, kLockedReadPauses + 1},
        // Then the launcher fails as for any read error.
        {"locked for longer", kLockedReadPauses + 1, read, -1, kLockedReadPauses + 1},
    };
    for (const auto& row : rows) {
        ScriptedRead script = {row.locked, row.then};
        g_pauses.clear();
        EXPECT_EQ(ReadRetryingLockedBytes(Try, RecordPause, &script), row.count) << row.name;
        EXPECT_EQ(script.tries, row.tries) << row.name;
        EXPECT_EQ(g_pauses, std::vector<unsigned>(row.tries - 1, kLockedReadPauseMilliseconds)) << row.name;
    }
}

}  // namespace
