// The system's judgement of a program file reads the file it judged: each
// file on the way is opened once, and a name changed meanwhile (a link
// turned to lead to a device) changes nothing of the judgement.

#include "platform/program/program_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "tests/support/program_images.h"
#include "tests/support/system_call_seam_posix.h"
#include "tests/support/temp_tree.h"

namespace {

namespace fs = std::filesystem;

// Works in `directory` while it lives.
class WorkingDirectory {
public:
    explicit WorkingDirectory(const fs::path& directory) : before_(fs::current_path()) { fs::current_path(directory); }
    ~WorkingDirectory() { fs::current_path(before_); }
    WorkingDirectory(const WorkingDirectory&) = delete;
    WorkingDirectory& operator=(const WorkingDirectory&) = delete;

private:
    fs::path before_;
};

// This test program's own image with its program interpreter named "./Z",
// a link to the real one that is turned to lead to /dev/null once the
// judgement examined it (its second execute check, the program's being the
// first): the judgement stands on the loader it examined.
TEST(ProgramFile, ReadsTheInterpreterItExamined) {
    const std::string image = ReadFileBytes("/proc/self/exe");
    const auto entry = program_images::InterpreterEntry(image);
    if (!entry) GTEST_SKIP() << "this program is linked statically: it has no program interpreter";
    const std::string loader = image.substr(entry->first, entry->second - 1);
    TempTree tree;
    const fs::path program = tree.Write("P", program_images::WithInterpreter(image, "./Z"));
    fs::permissions(program, fs::perms::owner_all);
    const fs::path link = tree / "Z";
    fs::create_symlink(loader, link);
    WorkingDirectory here(tree.root());

    int checks = 0;
    SetSystemCallHook([&](const SystemCall& call) {
        if (call.name != "faccessat" || ++checks != 2) return;
        fs::remove(link);
        fs::create_symlink("/dev/null", link);
    });
    const ProgramJudgement judgement = PlatformJudgeProgram(program.c_str());
    SetSystemCallHook({});
    EXPECT_EQ(checks, 2);
    EXPECT_EQ(judgement.problem, ProgramProblem::kNone) << judgement.path;

    // Judged now, the link leads to a device: no program interpreter.
    const ProgramJudgement now = PlatformJudgeProgram(program.c_str());
    EXPECT_EQ(now.problem, ProgramProblem::kNotRegularFile);
    EXPECT_EQ(now.path, "./Z");
}

}  // namespace
