// An interrupt or termination while the replacement is written removes it, and
// the process still dies by the signal. POSIX builds only.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/files/platform_files.h"
#include "tests/support/replacement_source.h"
#include "tests/support/system_failure_print.h"
#include "tests/support/temp_tree.h"

namespace {

namespace fs = std::filesystem;

TEST(ReplacementCleanup, ASignalRemovesTheReplacementAndEndsTheProcessByIt) {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
        TempTree tree;
        const fs::path file = tree.Write("kalverion.ini", "a\n");
        const pid_t child = fork();
        if (child == 0) {
            EditTarget target;
            Replacement replacement;
            SystemFailure failure;
            // Exit statuses 2 and 3 tell a failed step from the signal.
            if (!PlatformOpenEditTarget(file.c_str(), &target, &failure) ||
                PlatformTryLockEditTarget(target, &failure) != LockAttempt::kLocked) {
                _exit(2);
            }
            if (!PlatformWriteReplacement(target, SourceOf("b\n"), &replacement, &failure) ||
                !fs::exists(replacement.path)) {
                _exit(3);
            }
            raise(signal);
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << "signal " << signal << ", status " << status;
        EXPECT_EQ(ReadFileBytes(file), "a\n");
        EXPECT_EQ(FileNamesIn(tree.root()), std::vector<std::string>{"kalverion.ini"}) << "signal " << signal;
    }
}

}  // namespace
