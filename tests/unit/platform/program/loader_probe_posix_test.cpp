// The kernel asked about its ELF loaders, on this machine: it runs its own
// kind of program and refuses a machine no kernel knows. Whether it runs
// 32-bit x86 programs differs from machine to machine; the answer must be
// what execve says of such a program, which the test asks itself.

#include "platform/program/loader_probe_posix.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

#include "tests/support/program_images.h"
#include "tests/support/temp_tree.h"

namespace {

// The tests run on x86-64, where the kernel may or may not have the 32-bit
// x86 loader.
#if defined(__x86_64__) && !defined(__ILP32__)

// execve's own answer for a file: 0 when it starts, else its error.
int StartError(const std::string& path) {
    const pid_t child = fork();
    if (child == 0) {
        char* const argv[] = {const_cast<char*>(path.c_str()), nullptr};
        execv(path.c_str(), argv);
        _exit(errno == ENOEXEC ? 3 : 4);
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status)) return -1;
    if (WEXITSTATUS(status) == 3) return ENOEXEC;
    return WEXITSTATUS(status) == 0 ? 0 : -1;
}

TEST(LoaderProbe, AnswersAsExecveDoes) {
    std::string reason;
    EXPECT_EQ(AskKernelForLoader(ElfLoader{62, true}, true, &reason), LoaderAnswer::kRuns) << reason;
    EXPECT_EQ(AskKernelForLoader(ElfLoader{0x7EEE, false}, true, &reason), LoaderAnswer::kRefuses) << reason;

    TempTree tree;
    const std::filesystem::path x86 = tree.Write("x86", program_images::X86ExitImage());
    std::filesystem::permissions(x86, std::filesystem::perms::owner_all);
    const int error = StartError(x86.string());
    ASSERT_TRUE(error == 0 || error == ENOEXEC) << error;
    EXPECT_EQ(AskKernelForLoader(ElfLoader{3, false}, true, &reason),
              error == 0 ? LoaderAnswer::kRuns : LoaderAnswer::kRefuses);
}

#endif

}  // namespace
