/*
 * Phrases the waits for the editors' lock or a lock on a value's bytes, giving up on them, and the
 * warning about lock holders that set passed over. Private helpers word the holder, the lock, a
 * process and a duration. The public functions join these into whole sentences, and
 * WriteLockPassedOver sends the passed-over text out through WriteWarning.
 */
#include "config_tool/output/lock_output.h"

#include "config_tool/output/messages.h"
#include "config_tool/output/shell_quoting.h"
#include "config_tool/output/tool_names.h"

namespace {

// "10 seconds", "1 second", "0.25 seconds"
std::string SecondsText(std::chrono::milliseconds duration) {
    const auto count = duration.count();
    // The whole seconds come first. 250 ms gives "0", and 1000 + 250 = 1250 gives "1250", whose
    // tail "250" loses its trailing zero, so the result is "0.25". The added 1000 keeps leading
    // zeros: 5 ms gives "1005", whose tail is "005", so the result is "0.005".
    std::string text = std::to_string(count / 1000);
    if (count % 1000 != 0) {
        std::string fraction = std::to_string(1000 + count % 1000).substr(1);
        while (fraction.back() == '0') fraction.pop_back();
        text += "." + fraction;
    }
    // Only exactly 1000 ms is singular; 0 ms reads "0 seconds".
    return text + (count == 1000 ? " second" : " seconds");
}

// "another editor (process 4242, 'flock')"
std::string HolderText(const EditWait& wait) {
    // A value-range lock is not named as an editor's, and no process is given for it.
    if (wait.lock == EditLock::kValueRange) return "another program";
    std::string text = "another editor";
    // A process number of zero or less means none is known, and the parentheses are left out.
    if (wait.holderProcess > 0) {
        text += " (process " + std::to_string(wait.holderProcess);
        if (!wait.holderProgram.empty()) text += ", " + QuoteText(wait.holderProgram);
        text += ")";
    }
    return text;
}

std::string LockText(const EditWait& wait) {
    return wait.lock == EditLock::kEditors ? "the editors' lock on the file" : "a lock on the value's bytes";
}

// "process 4242 ('flock') of user 65534 ('nobody')"
std::string LockHolderText(const LockHolder& holder) {
    std::string text = "process " + std::to_string(holder.process);
    if (!holder.program.empty()) text += " (" + QuoteText(holder.program) + ")";
    // A negative user is unknown, and no owner is named.
    if (holder.user >= 0) text += " of " + UserText(holder.user, holder.userName);
    return text;
}

}  // namespace

std::string UserText(std::int64_t user, const std::string& name) {
    return "user " + std::to_string(user) + (name.empty() ? "" : " (" + QuoteText(name) + ")");
}

std::string GaveUpText(const EditWait& wait, ToolCommand command) {
    const std::string name(CommandName(command));
    // A limit of zero means set did not wait. The sentence is in the present tense and suggests
    // --wait, where the other case reports the time waited.
    if (wait.limit.count() == 0) {
        return HolderText(wait) + " holds " + LockText(wait) + "; nothing written (" + OptionText(ToolOption::kWait) +
               " SECONDS lets " + name + " wait for it)";
    }
    return HolderText(wait) + " held " + LockText(wait) + " for " + SecondsText(wait.limit) + "; " + name +
           " gave up: nothing written (" + OptionText(ToolOption::kWait) + " SECONDS sets how long " + name + " waits)";
}

// The processes named, at most four: a lock an open file carries may be
// shared by many (a server's every worker).
std::string LockPassedOverText(const std::vector<LockHolder>& holders) {
    constexpr std::size_t kNamed = 4;
    // Either all holders are named or just four: 5 holders gives all 5, and 6 gives 4 plus "and 2
    // other processes". The tail never reads "1 other".
    const std::size_t named = holders.size() > kNamed + 1 ? kNamed : holders.size();
    std::string text;
    for (std::size_t i = 0; i < named; ++i) {
        // " and " comes before the last name only when every holder is named; otherwise the "other
        // processes" tail supplies the last "and".
        if (i > 0) text += i + 1 == holders.size() ? " and " : ", ";
        text += LockHolderText(holders[i]);
    }
    if (named < holders.size()) text += " and " + std::to_string(holders.size() - named) + " other processes";
    // The singular verb and "its lock" are used only for a single holder.
    if (holders.size() == 1) {
        return text +
               " holds the editors' lock on the file but may not write the file, so its lock holds no edit up: set "
               "passed it over";
    }
    return text +
           " hold the editors' lock on the file but none of them may write the file, so their lock holds no edit up: "
           "set passed it over";
}

std::string EditWaitText(const EditWait& wait, ToolCommand command) {
    std::string text = HolderText(wait) + " holds " + LockText(wait);
    // Only the value-range lock gets the clause saying why a write in place must wait for it.
    if (wait.lock == EditLock::kValueRange) text += ", which a write in place changes";
    return text + ": " + std::string(CommandName(command)) + " waits for it, at most " + SecondsText(wait.limit);
}

void WriteLockPassedOver(std::ostream& err, const std::string& file, const std::vector<LockHolder>& holders) {
    WriteWarning(err, file, LockPassedOverText(holders));
}
