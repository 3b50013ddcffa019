/*
 * Checks the sentences that edit-failure output gives for a failed system step. SystemFailureText
 * turns a SystemFailure built by StepFailure into one sentence, and takes an optional ToolCommand
 * that decides which command its advice names. SystemFailureMessage keeps only the system's own
 * words, for the JSON systemMessage field. The helpers in the anonymous namespace adjust a
 * failure's cause or byte counts before the tables are checked. Every expectation is an exact
 * string, so any change to the wording must change these rows too.
 */
#include "config_tool/output/edit_failure_output.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Takes the failure by value and returns the changed copy, so that a StepFailure result can be
// adjusted inside a table initializer. The cause changes the words: with kUnnameable, the rows
// expect "no file can have this name" where the system's message would stand.
SystemFailure With(SystemFailure failure, SystemCause cause) {
    failure.cause = cause;
    return failure;
}

// Builds a kNoRoom failure that carries its free and needed byte counts. The row NoRoom(4096,
// 1052672) expects both numbers in the sentence, after "cannot write the replacement beside it:",
// and the system's message in parentheses at the end.
SystemFailure NoRoom(std::uint64_t available, std::uint64_t needed) {
    SystemFailure failure = StepFailure(SystemStep::kNoRoom, "no space left on device");
    failure.available = available;
    failure.needed = needed;
    return failure;
}

}  // namespace

// Each step in its one sentence, the same on both systems, the system's
// message in it.
TEST(EditFailureOutput, WordsEveryStep) {
    using Step = SystemStep;
    // Shared system message for the rows that expect "permission denied" after the step's own
    // words.
    const char* const denied = "permission denied";
    // The give-owner step needs user and group ids on the failure, so it is built before the table
    // rather than inline. Its row expects 1001 and 50 in the text, and advice that names set.
    SystemFailure owner = StepFailure(Step::kGiveOwner, "operation not permitted");
    owner.user = 1001;
    owner.group = 50;
    // Pairs a failure with its whole expected sentence. The kNone row expects an empty string. A
    // third StepFailure argument (a path, a name or an attribute) is expected inside the sentence,
    // for example "/etc" in "cannot create a replacement in /etc".
    const struct {
        SystemFailure failure;
        const char* text;
    } rows[] = {
        {StepFailure(Step::kNone), ""},
        {StepFailure(Step::kOpen, denied), "cannot be opened: permission denied"},
        {With(StepFailure(Step::kOpen), SystemCause::kUnnameable), "cannot be opened: no file can have this name"},
        {StepFailure(Step::kNotRegularFile), "is not a regular file"},
        {StepFailure(Step::kOwnName, "x (error 1)"),
         "cannot be opened: the system does not tell the file's own name: x (error 1)"},
        {StepFailure(Step::kHoldDirectory, "x (error 5)", "C:\\a"),
         "cannot be opened: its directory C:\\a cannot be held while it is edited: x (error 5)"},
        {StepFailure(Step::kMovedWhileOpened), "cannot be opened: it was moved while it was opened"},
        {StepFailure(Step::kLock, "no locks available"), "cannot be locked against other editors: no locks available"},
        {StepFailure(Step::kRead, "input/output error"), "cannot be read: input/output error"},
        {StepFailure(Step::kExamine, "input/output error"), "cannot be examined: input/output error"},
        {StepFailure(Step::kCheckReplace, denied), "cannot be replaced: permission denied"},
        {StepFailure(Step::kOtherCaseBeside, "", "KALVERION.INI"),
         "cannot be replaced: KALVERION.INI beside it has the same name but for letter case, and the system's replace "
         "may take the one for the other"},
        {StepFailure(Step::kCreateReplacement, "no space left on device", "/etc"),
         "cannot create a replacement in /etc: no space left on device"},
        {With(StepFailure(Step::kCreateReplacement, "", "C:\\p"), SystemCause::kUnnameable),
         "cannot create a replacement in C:\\p: no file can have this name"},
        {StepFailure(Step::kCreateNotPermitted, denied, "/etc"),
         "the directory /etc is not writable (permission denied): set writes the replacement beside the old one and "
         "renames it into place"},
        {StepFailure(Step::kCreateReadOnlyVolume, "read-only file system", "/etc"),
         "the directory /etc is on a read-only file system"},
        {StepFailure(Step::kNoFreeName), "cannot find a free name for the replacement beside it"},
        {StepFailure(Step::kWriteReplacement, "no space left on device"),
         "cannot write the replacement beside it: no space left on device"},
        {With(StepFailure(Step::kWriteReplacement, "file too large"), SystemCause::kFileSizeLimit),
         "cannot write the replacement beside it: file too large (the file-size limit, ulimit -f, is below the file's "
         "size)"},
        {owner,
         "the file belongs to user 1001 and group 50, which this process cannot give a replacement (operation not "
         "permitted); run set as that user or as root"},
        {StepFailure(Step::kListAttributes, "x"), "cannot list the file's extended attributes: x"},
        {StepFailure(Step::kListReplacementAttributes, "x"), "cannot list the replacement's extended attributes: x"},
        {StepFailure(Step::kReadAttribute, "x", "user.a"), "cannot read the file's extended attribute user.a: x"},
        {StepFailure(Step::kRemoveAttribute, "x", "security.selinux"),
         "cannot remove the replacement's extended attribute security.selinux, which the file does not have: x"},
        {StepFailure(Step::kGiveAttribute, "operation not supported", "system.posix_acl_access"),
         "cannot give the replacement the file's access control list (system.posix_acl_access): operation not "
         "supported"},
        {StepFailure(Step::kGiveMode, "x"), "cannot give the replacement the file's mode: x"},
        {StepFailure(Step::kInterrupted), "interrupted"},
        {StepFailure(Step::kReplace, "x"), "cannot put the replacement in its place: x"},
        {With(StepFailure(Step::kReplace), SystemCause::kUnnameable),
         "cannot put the replacement in its place: no file can have this name"},
        {StepFailure(Step::kFlushDirectory, "x", "/etc"), "cannot flush the directory /etc to the disk: x"},
        {StepFailure(Step::kOpenForWriting, denied), "cannot be opened for writing: permission denied"},
        {StepFailure(Step::kReplacedMeanwhile), "another program put a replacement in its place"},
        {StepFailure(Step::kLockRange, "x (error 1)"), "cannot be locked for the write: x (error 1)"},
        {StepFailure(Step::kWriteInPlace, "no space left on device"),
         "cannot be written in place: no space left on device"},
        {With(StepFailure(Step::kWriteInPlace, "file too large"), SystemCause::kFileSizeLimit),
         "cannot be written in place: file too large (the file-size limit, ulimit -f, is below the file's new "
         "size)"},
        {StepFailure(Step::kWriteValueInPlace, "lock violation (error 33)"), "lock violation (error 33)"},
        {With(StepFailure(Step::kWriteValueInPlace), SystemCause::kUnnameable), "no file can have this name"},
        {StepFailure(Step::kSetLength, "x"), "cannot be given its new length: x"},
        {StepFailure(Step::kShortened), "became shorter while it was written"},
        {StepFailure(Step::kFlush, "x"), "cannot flush the file to the disk: x"},
        {StepFailure(Step::kInPlaceNotNeeded), "writing in place is not needed here"},
        {NoRoom(4096, 1052672),
         "cannot write the replacement beside it: the replacement needs 1052672 bytes while the old one stays, and the "
         "file system has 4096 free, root's reserved blocks not counted (no space left on device)"},
    };
    // Called without a command, the advice names set, as the kCreateNotPermitted and kGiveOwner
    // rows show.
    for (const auto& row : rows) EXPECT_EQ(SystemFailureText(row.failure), row.text);
}

// Advice that names a command names the one that failed.
TEST(EditFailureOutput, AdviceNamesTheCommand) {
    // Only the advice clause is searched for, so the system message "x" plays no part in the
    // result.
    SystemFailure owner = StepFailure(SystemStep::kGiveOwner, "x");
    // With ToolCommand::kRemove, the advice names remove where it would otherwise name set.
    EXPECT_NE(SystemFailureText(owner, ToolCommand::kRemove).find("; run remove as that user or as root"),
              std::string::npos);
    // The same holds for the create-not-permitted explanation: with kAdd it says that add, not
    // set, writes the replacement.
    EXPECT_NE(SystemFailureText(StepFailure(SystemStep::kCreateNotPermitted, "x", "/d"), ToolCommand::kAdd)
                  .find(": add writes the replacement beside the old one"),
              std::string::npos);
}

// JSON's systemMessage holds the system's words alone: none where it gave
// none, both where a later step failed too.
TEST(EditFailureOutput, GivesTheSystemsMessageAlone) {
    // A step given a system message returns that message unchanged, without the step's sentence
    // around it.
    EXPECT_EQ(SystemFailureMessage(StepFailure(SystemStep::kWriteReplacement, "disk full")), "disk full");
    // A step given no system message yields an empty string, not the step's sentence.
    EXPECT_EQ(SystemFailureMessage(StepFailure(SystemStep::kNotRegularFile)), "");
    // laterMessage is joined after the first message with ", then ", which gives "x (error 1176),
    // then y (error 183)".
    SystemFailure left = StepFailure(SystemStep::kReplace, "x (error 1176)");
    left.laterMessage = "y (error 183)";
    EXPECT_EQ(SystemFailureMessage(left), "x (error 1176), then y (error 183)");
}
