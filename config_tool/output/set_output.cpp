#include "set_output.h"

#include <vector>

#include "display_text.h"
#include "edit_failure_output.h"
#include "given_text_output.h"
#include "json_writer.h"
#include "messages.h"
#include "note_output.h"
#include "record_output.h"
#include "shell_quoting.h"
#include "value_problems.h"

namespace {

constexpr char kUnchanged[] = "; the file is unchanged";

const char* ResultName(ConfigEditWay way) {
    switch (way) {
        case ConfigEditWay::kUnchanged: return "unchanged";
        case ConfigEditWay::kPlannedOnly: return "dryRun";
        case ConfigEditWay::kReplaced: return "replaced";
        case ConfigEditWay::kWrittenInPlace: return "writtenInPlace";
    }
    return "";
}

// "the file's 2 other hard links keep the old value"
std::string OtherLinksText(std::uint64_t links, bool dryRun) {
    const bool one = links == 1;
    return "; the file's " + std::to_string(links) + (one ? " other hard link " : " other hard links ") +
           (dryRun ? "would keep"
            : one  ? "keeps"
                   : "keep") +
           " the old value";
}

// Why the file is written in place, and what a program that read it at
// that instant saw (or would see, in a dry run).
std::string InPlaceCauseText(InPlaceCause cause) {
    switch (cause) {
        case InPlaceCause::kNone:
        case InPlaceCause::kInUse: break;
        case InPlaceCause::kOwnerNotKept: return "this user cannot give a new file the file's owner and group";
        case InPlaceCause::kDirectoryNotWritable: return "the file's directory takes no new file from this user";
    }
    return "running programs hold the file open";
}

std::string InPlaceText(const ConfigEditResult& result, bool dryRun) {
    std::string text = InPlaceCauseText(result.inPlace);
    if (result.inPlace == InPlaceCause::kInUse || result.inPlace == InPlaceCause::kNone) return text;
    std::string reading;
    switch (result.reading) {
        case InPlaceReading::kOldOrNew: reading = " the old or the new bytes of this record"; break;
        case InPlaceReading::kEndChanging: reading = " the file's end as it was, as it is now, or in between"; break;
        case InPlaceReading::kRestMoving: reading = " the rest of the file while it moved"; break;
    }
    return text + "; a program reading the file at that instant " + (dryRun ? "would read" : "read") + reading;
}

const char* InPlaceReadingName(InPlaceReading reading) {
    switch (reading) {
        case InPlaceReading::kOldOrNew: return "oldOrNew";
        case InPlaceReading::kEndChanging: return "endChanging";
        case InPlaceReading::kRestMoving: break;
    }
    return "restMoving";
}

std::string ResultText(const ConfigEditResult& result, std::string_view done) {
    std::string text;
    switch (result.way) {
        case ConfigEditWay::kUnchanged: return "unchanged: the record holds this value already; the file is untouched";
        case ConfigEditWay::kPlannedOnly:
            // How the real run would write.
            text = result.wouldBe == ConfigEditWay::kWrittenInPlace
                       ? "dry run: nothing written; it would write in place (" + InPlaceText(result, true) + ")"
                       : "dry run: nothing written; it would replace the file (a new file would take the old one's "
                         "place)";
            break;
        case ConfigEditWay::kReplaced:
            text = std::string(done) + ": replaced (a new file took the old one's place)";
            break;
        case ConfigEditWay::kWrittenInPlace:
            return std::string(done) + ": written in place (" + InPlaceText(result, false) + ")";
    }
    if (result.otherLinks > 0) text += OtherLinksText(result.otherLinks, result.way == ConfigEditWay::kPlannedOnly);
    return text;
}

const char* InPlaceCauseName(InPlaceCause cause) {
    switch (cause) {
        case InPlaceCause::kNone:
        case InPlaceCause::kInUse: return "inUse";
        case InPlaceCause::kOwnerNotKept: return "ownerNotKept";
        case InPlaceCause::kDirectoryNotWritable: break;
    }
    return "directoryNotWritable";
}

// Linux lists trusted.* attributes only to a process with CAP_SYS_ADMIN.
std::string UnseenAttributesText(bool dryRun) {
    return std::string("the new file ") + (dryRun ? "would lack" : "lacks") +
           " any trusted.* extended attributes the file had: this user cannot see them (only a process with "
           "CAP_SYS_ADMIN can), so they cannot be carried over";
}

std::string EntryLineName(long line) { return "the entry line (line " + std::to_string(line) + ") "; }

// "10 seconds", "1 second", "0.25 seconds"
std::string SecondsText(std::chrono::milliseconds duration) {
    const auto count = duration.count();
    std::string text = std::to_string(count / 1000);
    if (count % 1000 != 0) {
        std::string fraction = std::to_string(1000 + count % 1000).substr(1);
        while (fraction.back() == '0') fraction.pop_back();
        text += "." + fraction;
    }
    return text + (count == 1000 ? " second" : " seconds");
}

// "another editor (process 4242, 'flock')"
std::string HolderText(const EditWait& wait) {
    if (wait.lock == EditLock::kValueRange) return "another program";
    std::string text = "another editor";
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

std::string GaveUpText(const EditWait& wait, std::string_view command) {
    const std::string name(command);
    if (wait.limit.count() == 0) {
        return HolderText(wait) + " holds " + LockText(wait) + "; nothing written (--wait SECONDS lets " + name +
               " wait for it)";
    }
    return HolderText(wait) + " held " + LockText(wait) + " for " + SecondsText(wait.limit) + "; " + name +
           " gave up: nothing written (--wait SECONDS sets how long " + name + " waits)";
}

// "user 1001 ('sec1')", "user 4242" where the system has no name for it.
std::string UserText(std::int64_t user, const std::string& name) {
    return "user " + std::to_string(user) + (name.empty() ? "" : " (" + QuoteText(name) + ")");
}

// "group 4343 ('team')", "group 4343" where the system has no name for it.
std::string GroupText(std::int64_t group, const std::string& name) {
    return "group " + std::to_string(group) + (name.empty() ? "" : " (" + QuoteText(name) + ")");
}

// A user or group as setfacl takes it: its name, else its number.
std::string AclQualifier(std::int64_t id, const std::string& name) { return name.empty() ? std::to_string(id) : name; }

// Which directory or link others control, who, what they could do, and
// what makes the way safe.
std::string UnsafePathText(const PathHazard& hazard) {
    const std::string user = UserText(hazard.user, hazard.userName);
    const std::string path = QuoteText(hazard.path);
    const std::string directory = "the directory " + path + " on the way to it ";
    const std::string steers = " could put another directory in its way and steer the edit to a file of their choosing";
    const std::string members = hazard.user < 0
                                    ? "the system does not tell its members"
                                    : user + ", who is not root, the directory's owner or you, is one of them";
    std::string text;
    std::string cure;
    switch (hazard.kind) {
        case PathHazardKind::kOwnerChange: {
            const std::string owner = UserText(hazard.directoryOwner, hazard.directoryOwnerName);
            text = path + " on the way to it belongs to " + user + ", but is reached from the directory " +
                   QuoteText(hazard.directory) + " of " + owner +
                   ", who is not root or you: that user could put an entry of their own in its place and steer the "
                   "edit to a file of their choosing";
            cure = "give " + QuoteText(hazard.directory) + " to root";
            break;
        }
        case PathHazardKind::kWritableByAll:
            text = directory + "is writable by every user and not sticky: any of them" + steers;
            cure = "chmod o-w " + path + ", or make it sticky: chmod +t " + path;
            break;
        case PathHazardKind::kWritableByGroup:
            text = directory + "is writable by " + GroupText(hazard.group, hazard.groupName) + " and not sticky, and " +
                   members + ": they" + steers;
            cure = "chmod g-w " + path +
                   ", or keep only root and its owner in the group (a user removed from a group "
                   "keeps it in processes that still run)";
            break;
        case PathHazardKind::kWritableByAclUser:
            text = directory + "has an access control list entry that lets " + user + " write it, who is not root, " +
                   "the directory's owner or you: that user" + steers;
            cure = "setfacl -x u:" + AclQualifier(hazard.user, hazard.userName) + " " + path;
            break;
        case PathHazardKind::kWritableByAclGroup:
            text = directory + "has an access control list entry that lets " +
                   GroupText(hazard.group, hazard.groupName) + " write it, and " + members + ": they" + steers;
            cure = "setfacl -x g:" + AclQualifier(hazard.group, hazard.groupName) + " " + path;
            break;
        case PathHazardKind::kAclUnknown:
            text = directory + "has an access control list the system does not hand out, so who may change it " +
                   "cannot be told";
            cure = "see getfacl " + path;
            break;
        case PathHazardKind::kLinkOwner:
            text = "the symbolic link " + path + " on the way to it belongs to " + user +
                   ", who is not root, you or the owner of the directory that holds it, " +
                   UserText(hazard.directoryOwner, hazard.directoryOwnerName) +
                   ": that user could point it at a file of their choosing and steer the edit there";
            cure = "replace it by a link of root's";
            break;
        case PathHazardKind::kNone: break;
    }
    return text + "; nothing written (" + cure + "; or --allow-unsafe-path edits through it all the same)";
}

std::string ShiftedPairingText(const EditRefusal& refusal, std::string_view command) {
    const FileRecord& record = refusal.selection.record;
    const PairingShift& shift = refusal.selection.shift;
    const bool removal = command == "remove";
    std::string text = std::string(removal ? "the record to remove" : "the record the value would go into") +
                       ", lines " + std::to_string(record.headLine) + "," + std::to_string(record.entryLine) +
                       ", pairs its lines otherwise than they look: ";
    switch (shift.kind) {
        case PairingShift::kBlankLine:
            text += "line " + std::to_string(shift.line) +
                    " is blank, yet counts as a line of a record; remove it (or add a line beside it)";
            break;
        case PairingShift::kLongLine:
            text += "line " + std::to_string(shift.line) +
                    " is longer than the launcher reads, and its rest counts as a line; shorten it";
            break;
        case PairingShift::kNone:
            text +=
                "a line before them is missing or extra (a head line without its entry line, or an entry line "
                "without its head line); mend it";
            break;
    }
    return text + " so that the lines pair as they look, then " + (removal ? "remove it" : "set the value") +
           "; the file is unchanged";
}

// A new record after the file's last line would pair its lines otherwise
// than they look.
std::string NewRecordShiftedText(const EditRefusal& refusal) {
    const PairingShift& shift = refusal.selection.shift;
    std::string text =
        "a new record after line " + std::to_string(refusal.line) + " would pair its lines otherwise than they look: ";
    switch (shift.kind) {
        case PairingShift::kBlankLine:
            text += "line " + std::to_string(shift.line) + " is blank, yet counts as a line of a record; remove it";
            break;
        case PairingShift::kLongLine:
            text += "line " + std::to_string(shift.line) +
                    " is longer than the launcher reads, and its rest counts as a line; shorten it";
            break;
        case PairingShift::kNone:
            text += "line " + std::to_string(refusal.line) +
                    " is a head line without its entry line, and the new head line would be read as its entry "
                    "line; mend it";
            break;
    }
    return text + " so that the lines pair as they look, then add the record; the file is unchanged";
}

const char* FieldName(RecordField field) { return field == RecordField::kSection ? "section" : "key"; }

// Which record the launcher reads once its own is removed.
std::string LaunchersRecordAfterText(const EditRefusal& refusal) {
    if (!refusal.launchersRecordAfter) {
        return "without it no record is the launcher's, and the launcher looks for " +
               QuoteText(refusal.variantProgramAfter);
    }
    const FileRecord& after = *refusal.launchersRecordAfter;
    std::string text = "without it the launcher reads " + RecordText(after);
    if (refusal.name == NameProblem::kNone) {
        return text + " and starts " + RecordValueText(after, refusal.variantProgramAfter, false);
    }
    return text + ", where " + NameProblemText(refusal.name);
}

// "process 4242 ('flock') of user 65534 ('nobody')"
std::string LockHolderText(const LockHolder& holder) {
    std::string text = "process " + std::to_string(holder.process);
    if (!holder.program.empty()) text += " (" + QuoteText(holder.program) + ")";
    if (holder.user >= 0) text += " of " + UserText(holder.user, holder.userName);
    return text;
}

std::string LeftoverText(const std::string& path, bool dryRun) {
    const std::string what = "a new file that a set killed before it ended left beside the file";
    return dryRun ? QuoteText(path) + " is " + what + ": set removes it (a dry run does not)"
                  : "removed " + QuoteText(path) + ", " + what;
}

constexpr char kShiftedPairingText[] =
    "these lines pair otherwise than they look: a blank or extra line before them shifts the pairing, as the "
    "launcher reads it too";

// The characters after the old value's blocks that the new field leaves
// out: "the 9 characters ' ;comment' after the old value's blocks, which
// the launcher does not read, are dropped".
std::string DroppedTailText(const ValueEdit& edit, bool dryRun, bool showSecrets) {
    const std::size_t count = edit.droppedTail.size();
    std::string text = "the " + (count == 1 ? std::string("character ") : std::to_string(count) + " characters ");
    if (!Masked(edit.record, showSecrets)) text += QuoteFileText(edit.droppedTail) + " ";
    return text + "after the old value's blocks, which the launcher does not read, " +
           (dryRun       ? "would be"
            : count == 1 ? "is"
                         : "are") +
           " dropped";
}

// The program the launcher starts for a value, as the report says it and
// as its warnings agree: a name no file has starts nothing, one with another
// problem is looked for; a secret's program is masked.
std::string LauncherStartsText(const ValueEdit& edit, bool dryRun, bool showSecrets) {
    const auto shown = [&](const std::string& text) { return RecordValueText(edit.record, text, showSecrets); };
    // Compared before they are masked: a masked program may change too.
    const auto program = [&](NameProblem problem, const std::string& variantProgram) {
        return problem == NameProblem::kNamesNoFile ? std::string() : variantProgram;
    };
    std::string text = dryRun ? "the launcher would " : "the launcher ";
    if (edit.nameProblem == NameProblem::kNamesNoFile) {
        text += dryRun ? "start nothing: the database system names no program"
                       : "starts nothing: the database "
                         "system names no program";
    } else {
        text += edit.nameProblem == NameProblem::kNone ? (dryRun ? "start: " : "starts: ")
                                                       : (dryRun ? "look for: " : "looks for: ");
        text += shown(edit.variantProgram);
    }
    const std::string after = program(edit.nameProblem, edit.variantProgram);
    const std::string before = program(edit.oldNameProblem, edit.variantProgramBefore);
    if (after == before) return text;
    return text + " (before: " + (before.empty() ? "nothing" : shown(before)) + ")";
}

// What set warns of, on standard error before its report and among the
// notes of its JSON.
std::vector<EditNote> SetWarnings(const ValueEdit& edit, const std::string& value, bool showSecrets) {
    const FileRecord& record = edit.record;
    std::vector<EditNote> notes;
    if (edit.missesMappingByCase) {
        notes.push_back({"missesMappingByCase", record.entryLine, nullptr,
                         MissesMappingByCaseText(record, value, edit.variantProgram, showSecrets)});
    }
    if (edit.nameProblem != NameProblem::kNone) {
        notes.push_back(
            {"programName", record.entryLine, NameProblemName(edit.nameProblem), NameProblemText(edit.nameProblem)});
    }
    if (edit.outerBlanks != OuterBlanks::kNone) {
        notes.push_back({"outerBlank", record.entryLine, nullptr,
                         "the value " + OuterBlanksText(edit.outerBlanks) +
                             ", which is part of it: get, and the product's programs, read it with the blank"});
    }
    if (edit.controlCharacters) {
        notes.push_back({"controlCharacters", record.entryLine, nullptr,
                         "the value holds control characters (a tab, or another byte below 0x20, or 0x7F): get "
                         "prints them as they are, show and check escaped"});
    }
    if (edit.earlierLaunchersRecord) {
        notes.push_back({"earlierLaunchersRecord", edit.earlierLaunchersRecord->headLine, nullptr,
                         EarlierLaunchersRecordText(*edit.earlierLaunchersRecord)});
    }
    if (edit.bytesAsGiven) {
        notes.push_back({"bytesStoredAsGiven", record.entryLine, nullptr,
                         BytesAsGivenText(record, value, *edit.bytesAsGiven, showSecrets)});
    }
    return notes;
}

}  // namespace

std::string MissesMappingByCaseText(const FileRecord& record, const std::string& value,
                                    const std::string& variantProgram, bool showSecrets) {
    return RecordValueText(record, value, showSecrets) +
           " is not MSSQL: the launcher maps MSSQL alone, in upper case, to SQLSERVER, and looks for " +
           RecordValueText(record, variantProgram, showSecrets);
}

void WriteSetReport(std::ostream& out, const ValueEdit& edit, const std::string& value, const ConfigEditResult& result,
                    bool json, bool showSecrets) {
    const ConfigEditWay way = result.way;
    const FileRecord& record = edit.record;
    const bool launchers = record.launchersRecord;
    const auto shown = [&](const std::string& text) { return RecordValueText(record, text, showSecrets); };
    if (json) {
        const auto program = [&](const std::string& variantProgram) {
            return launchers ? VariantProgramJson(record, variantProgram, showSecrets) : "null";
        };
        std::string notes = "[";
        AppendGivenNotesJson(&notes);
        if (edit.shiftedPairing) {
            AppendJsonElement(&notes, NoteJson("shiftedPairing", record.headLine, nullptr, kShiftedPairingText));
        }
        if (!edit.droppedTail.empty()) {
            AppendJsonElement(&notes, NoteJson("droppedTail", record.entryLine, nullptr,
                                               DroppedTailText(edit, way == ConfigEditWay::kPlannedOnly, showSecrets)));
        }
        for (const EditNote& note : SetWarnings(edit, value, showSecrets)) {
            AppendJsonElement(&notes, NoteJson(note.kind, note.line, note.problem, note.text));
        }
        AppendEditNotesJson(&notes, result);
        std::string text = "{";
        AppendJsonMember(&text, "record", RecordJson(record, edit.oldValue, showSecrets));
        AppendJsonMember(&text, "newValue", RecordValueJson(record, value, showSecrets));
        AppendJsonMember(&text, "variantProgram", program(edit.variantProgram));
        AppendJsonMember(&text, "variantProgramBefore", program(edit.variantProgramBefore));
        // A dry run tells the way the real run would take.
        AppendEditWayJson(&text, result);
        AppendJsonMember(&text, "notes", notes + "]");
        out << text << "}\n";
        return;
    }
    out << "record: " << RecordText(edit.record) << (launchers ? " (the launcher's record)\n" : "\n")
        << (edit.shiftedPairing ? "note: " + std::string(kShiftedPairingText) + "\n" : "")
        << "old value: " << shown(edit.oldValue) << "\nnew value: " << shown(value) << "\n";
    const bool dryRun = way == ConfigEditWay::kPlannedOnly;
    if (!edit.droppedTail.empty()) out << "note: " << DroppedTailText(edit, dryRun, showSecrets) << "\n";
    if (launchers) out << LauncherStartsText(edit, dryRun, showSecrets) << "\n";
    out << ResultText(result, "value set") << "\n";
    WriteEditNotes(out, result);
}

void AppendEditNotesJson(std::string* notes, const ConfigEditResult& result) {
    if (!result.lockPassedOver.empty()) {
        AppendJsonElement(notes, NoteJson("lockPassedOver", 0, nullptr, LockPassedOverText(result.lockPassedOver)));
    }
    const bool planned = result.way == ConfigEditWay::kPlannedOnly;
    if (result.unseenAttributesDropped) {
        AppendJsonElement(notes, NoteJson("unseenAttributesDropped", 0, nullptr, UnseenAttributesText(planned)));
    }
    for (const std::string& path : result.leftovers) {
        AppendJsonElement(notes, NoteJson(planned ? "leftoverTemporary" : "leftoverTemporaryRemoved", 0, nullptr,
                                          LeftoverText(path, planned)));
    }
}

void WriteEditNotes(std::ostream& out, const ConfigEditResult& result) {
    if (result.unseenAttributesDropped) {
        out << "note: " << UnseenAttributesText(result.way == ConfigEditWay::kPlannedOnly) << "\n";
    }
    for (const std::string& path : result.leftovers) {
        out << "note: " << LeftoverText(path, result.way == ConfigEditWay::kPlannedOnly) << "\n";
    }
}

// The processes named, at most four: a lock an open file carries may be
// shared by many (a server's every worker).
std::string LockPassedOverText(const std::vector<LockHolder>& holders) {
    constexpr std::size_t kNamed = 4;
    const std::size_t named = holders.size() > kNamed + 1 ? kNamed : holders.size();
    std::string text;
    for (std::size_t i = 0; i < named; ++i) {
        if (i > 0) text += i + 1 == holders.size() ? " and " : ", ";
        text += LockHolderText(holders[i]);
    }
    if (named < holders.size()) text += " and " + std::to_string(holders.size() - named) + " other processes";
    if (holders.size() == 1) {
        return text +
               " holds the editors' lock on the file but may not write the file, so its lock holds no edit up: set "
               "passed it over";
    }
    return text +
           " hold the editors' lock on the file but none of them may write the file, so their lock holds no edit up: "
           "set passed it over";
}

std::string EditWayText(const ConfigEditResult& result, std::string_view done) { return ResultText(result, done); }

void AppendEditWayJson(std::string* json, const ConfigEditResult& result) {
    const ConfigEditWay way = result.way;
    const bool dryRun = way == ConfigEditWay::kPlannedOnly;
    const bool inPlace = (dryRun ? result.wouldBe : way) == ConfigEditWay::kWrittenInPlace;
    std::string& members = *json;
    AppendJsonMember(&members, "result", JsonString(ResultName(dryRun ? result.wouldBe : way)));
    AppendJsonMember(&members, "dryRun", JsonBool(dryRun));
    std::string how = "null";
    if (inPlace) {
        how = "{";
        AppendJsonMember(&how, "cause", JsonString(InPlaceCauseName(result.inPlace)));
        AppendJsonMember(&how, "reading", JsonString(InPlaceReadingName(result.reading)));
        how += "}";
    }
    AppendJsonMember(&members, "inPlace", how);
    AppendJsonMember(&members, "hardLinksKeepingOldValue", std::to_string(result.otherLinks));
}

std::string EditWaitText(const EditWait& wait, std::string_view command) {
    std::string text = HolderText(wait) + " holds " + LockText(wait);
    if (wait.lock == EditLock::kValueRange) text += ", which a write in place changes";
    return text + ": " + std::string(command) + " waits for it, at most " + SecondsText(wait.limit);
}

void WriteLockPassedOver(std::ostream& err, const std::string& file, const std::vector<LockHolder>& holders) {
    WriteWarning(err, file, LockPassedOverText(holders));
}

void WriteSetWarnings(std::ostream& err, const std::string& file, const ValueEdit& edit, const std::string& value,
                      bool showSecrets) {
    for (const EditNote& note : SetWarnings(edit, value, showSecrets)) {
        WriteWarning(err, file, note.text);
    }
}

std::string EchoBlankHint(CommandLineConventions conventions) {
    if (conventions != CommandLineConventions::kWindows) return "";
    return " (cmd's `echo X | vestropa-config ...` hands over the blank before the | on standard input; "
           "`echo X| vestropa-config ...` does not)";
}

void WriteEchoBlankHint(std::ostream& err, const std::string& file, CommandLineConventions conventions) {
    const std::string hint = EchoBlankHint(conventions);
    if (!hint.empty()) WriteWarning(err, file, "the value read from standard input ends with a blank" + hint);
}

void WriteUnreportedChange(std::ostream& err, const std::string& file, ConfigEditWay way, ToolCommand command) {
    const bool written = way == ConfigEditWay::kReplaced || way == ConfigEditWay::kWrittenInPlace;
    const char* done = command == ToolCommand::kAdd      ? "the record is added"
                       : command == ToolCommand::kRemove ? "the record is removed"
                                                         : "the value is set";
    WriteFileError(err, file,
                   std::string(written ? done : "nothing was written") + ", but the report cannot be written");
}

std::string EditRefusalText(const EditRefusal& refusal, const RecordSelector& selector, std::string_view command) {
    const std::string field = FieldName(refusal.field);
    switch (refusal.kind) {
        case EditRefusalKind::kValueZeroByte: return "the value holds a zero byte, where the lookup would end it";
        case EditRefusalKind::kValueLineBreak: return "the value holds a line break; a value is one line of text";
        case EditRefusalKind::kNoRecord: return SelectionMissText(selector, refusal.selection);
        case EditRefusalKind::kShiftedPairing: return ShiftedPairingText(refusal, command);
        case EditRefusalKind::kNoProgramName: {
            // A blank at either end: the program this system's launcher
            // would look for.
            const std::string starts = IsOuterBlankProblem(refusal.name) && !refusal.variantProgramAfter.empty()
                                           ? "; the launcher here would start " + QuoteText(refusal.variantProgramAfter)
                                           : "";
            return "on the launcher's record, " + NameProblemText(refusal.name) + starts +
                   "; --allow-no-program writes it all the same; the file is unchanged";
        }
        case EditRefusalKind::kPairedAcrossLongLine:
            return "the record read from line " + std::to_string(refusal.line) +
                   " is paired across an over-long line, not as the file shows it; mend the file first";
        case EditRefusalKind::kEntryLineTooLong:
            return EntryLineName(refusal.line) + "is longer than " + std::to_string(kLongestEntryLine) +
                   " characters: the launcher reads it in pieces and its value as empty";
        case EditRefusalKind::kEntryLineZeroByte:
            return EntryLineName(refusal.line) + "holds a zero byte, where the launcher's reading of it ends";
        case EditRefusalKind::kNoLineEnd:
            return EntryLineName(refusal.line) +
                   "has no line end (it is the last line of the text): the launcher reads its value as empty; end the "
                   "line first";
        case EditRefusalKind::kEntryLineTextEnded:
            return EntryLineName(refusal.line) +
                   "ends at a byte 0x1A, which ends the file's text: the launcher reads nothing after it, so the line "
                   "has no line end and its value reads as empty; remove the 0x1A first";
        case EditRefusalKind::kNoValueField:
            return EntryLineName(refusal.line) + "has fewer than two \";\", so it has no value field of its own";
        case EditRefusalKind::kEmptyKeyField:
            return EntryLineName(refusal.line) +
                   "has an empty key field, which reads as the rest of the line: the key would change with the value";
        case EditRefusalKind::kValueTooLong:
            return "the value is too long: its entry line would be " + std::to_string(refusal.lineLength) +
                   " characters and the launcher reads at most " + std::to_string(kLongestEntryLine) + "; here " +
                   (refusal.fits == 0 ? "no value fits"
                                      : "a value of at most " + std::to_string(refusal.fits) + " bytes fits");
        case EditRefusalKind::kEntryLineNotInBytes:
            return EntryLineName(refusal.line) + "cannot be found in the file's bytes";
        case EditRefusalKind::kNoReadBack: return "the new value would not read back as written; the file is unchanged";
        case EditRefusalKind::kRecordExists:
            return "a record with this section and key exists: " + RecordText(refusal.selection.record) +
                   "; set changes its value; the file is unchanged";
        case EditRefusalKind::kFieldEmpty:
            return "the " + field + " is empty: the launcher would read an empty " + field +
                   " field as the rest of its line; the file is unchanged";
        case EditRefusalKind::kFieldSemicolon:
            return "the " + field + " holds \";\", which separates the fields of a line; the file is unchanged";
        case EditRefusalKind::kFieldLineBreak:
            return "the " + field + " holds a line break; a field is one line of text; the file is unchanged";
        case EditRefusalKind::kFieldZeroByte:
            return "the " + field +
                   " holds a zero byte, where the launcher's reading of its line ends; the file is "
                   "unchanged";
        case EditRefusalKind::kHeadLineTooLong:
            return "the section is too long: its head line would be " + std::to_string(refusal.lineLength) +
                   " characters and the launcher reads at most " + std::to_string(kLongestHeadLine) +
                   "; the file is unchanged";
        case EditRefusalKind::kKeyTooLong:
            return "the key is too long: its entry line would be " + std::to_string(refusal.lineLength) +
                   " characters and the launcher reads at most " + std::to_string(kLongestEntryLine) +
                   ", which leaves no room for a value; with this number a key may have at most " +
                   std::to_string(refusal.fits) + " characters; the file is unchanged";
        case EditRefusalKind::kTextEnded:
            return "the file's text ends at a byte 0x1A on line " + std::to_string(refusal.line) +
                   ": the launcher reads nothing after it, so a record added at the end would never be read; the "
                   "file is unchanged";
        case EditRefusalKind::kNewRecordShifted: return NewRecordShiftedText(refusal);
        case EditRefusalKind::kRemovesLaunchersRecord:
            return RecordText(refusal.selection.record) +
                   " is the launcher's record: " + LaunchersRecordAfterText(refusal) +
                   "; --allow-no-program removes it all the same; the file is unchanged";
    }
    return "";
}

const char* EditRefusalName(EditRefusalKind kind) {
    switch (kind) {
        case EditRefusalKind::kValueZeroByte: return "valueZeroByte";
        case EditRefusalKind::kValueLineBreak: return "valueLineBreak";
        case EditRefusalKind::kNoRecord: return "noRecord";
        case EditRefusalKind::kShiftedPairing: return "shiftedPairing";
        case EditRefusalKind::kNoProgramName: return "noProgramName";
        case EditRefusalKind::kPairedAcrossLongLine: return "pairedAcrossLongLine";
        case EditRefusalKind::kEntryLineTooLong: return "entryLineTooLong";
        case EditRefusalKind::kEntryLineZeroByte: return "entryLineZeroByte";
        case EditRefusalKind::kNoLineEnd: return "noLineEnd";
        case EditRefusalKind::kEntryLineTextEnded: return "entryLineTextEnded";
        case EditRefusalKind::kNoValueField: return "noValueField";
        case EditRefusalKind::kEmptyKeyField: return "emptyKeyField";
        case EditRefusalKind::kValueTooLong: return "valueTooLong";
        case EditRefusalKind::kEntryLineNotInBytes: return "entryLineNotInBytes";
        case EditRefusalKind::kRecordExists: return "recordExists";
        case EditRefusalKind::kFieldEmpty: return "fieldEmpty";
        case EditRefusalKind::kFieldSemicolon: return "fieldSemicolon";
        case EditRefusalKind::kFieldLineBreak: return "fieldLineBreak";
        case EditRefusalKind::kFieldZeroByte: return "fieldZeroByte";
        case EditRefusalKind::kHeadLineTooLong: return "headLineTooLong";
        case EditRefusalKind::kKeyTooLong: return "keyTooLong";
        case EditRefusalKind::kTextEnded: return "textEnded";
        case EditRefusalKind::kNewRecordShifted: return "newRecordShifted";
        case EditRefusalKind::kRemovesLaunchersRecord: return "launchersRecord";
        case EditRefusalKind::kNoReadBack: break;
    }
    return "noReadBack";
}

Failure EditRefusalFailure(const EditRefusal& refusal, const RecordSelector& selector, std::string_view command) {
    return {EditRefusalName(refusal.kind), EditRefusalText(refusal, selector, command)};
}

const char* EditFailureName(EditFailure failure) {
    switch (failure) {
        case EditFailure::kNone: return "none";
        case EditFailure::kRefused: return "refused";
        case EditFailure::kUnreadable: return "unreadable";
        case EditFailure::kNotOpened: return "notOpened";
        case EditFailure::kReadOnly: return "readOnly";
        case EditFailure::kImmutable: return "immutable";
        case EditFailure::kAppendOnly: return "appendOnly";
        case EditFailure::kReadOnlyFileSystem: return "readOnlyFileSystem";
        case EditFailure::kNotPermitted: return "notPermitted";
        case EditFailure::kReadOnlyNotPermitted: return "readOnlyNotPermitted";
        case EditFailure::kHardLinks: return "hardLinks";
        case EditFailure::kLockHeld: return "lockHeld";
        case EditFailure::kValueRangeLocked: return "valueRangeLocked";
        case EditFailure::kChanged: return "changed";
        case EditFailure::kFailed: return "failed";
        case EditFailure::kUnflushed: return "unflushed";
        case EditFailure::kInUseOtherLength: return "inUseOtherLength";
        case EditFailure::kInPlaceFailed: return "inPlaceFailed";
        case EditFailure::kInPlaceNotReadBack: return "inPlaceNotReadBack";
        case EditFailure::kInPlaceTooFar: return "inPlaceTooFar";
        case EditFailure::kReplacedRepeatedly: return "replacedRepeatedly";
        case EditFailure::kLeftBeside: return "leftBeside";
        case EditFailure::kUnsafePath: break;
    }
    return "unsafePath";
}

Failure EditResultFailure(const ConfigEditResult& result, std::string_view command) {
    // The kinds that carry the system's failure.
    const bool system = result.failure == EditFailure::kNotOpened || result.failure == EditFailure::kFailed ||
                        result.failure == EditFailure::kUnflushed || result.failure == EditFailure::kInPlaceFailed ||
                        result.failure == EditFailure::kLeftBeside;
    return {EditFailureName(result.failure), EditFailureText(result, command),
            system ? SystemFailureMessage(result.system) : ""};
}

std::string EditFailureText(const ConfigEditResult& result, std::string_view command) {
    const std::string outcome = result.fileUnchanged ? kUnchanged
                                : result.fileChanged ? "; the file holds the change"
                                                     : "; check the file";
    // Written in place where no new file could keep the file as it is.
    const bool rewritten =
        result.inPlace == InPlaceCause::kOwnerNotKept || result.inPlace == InPlaceCause::kDirectoryNotWritable;
    const std::string name(command);
    std::string system = SystemFailureText(result.system, command);
    switch (result.failure) {
        case EditFailure::kNone:
        case EditFailure::kRefused:
        case EditFailure::kUnreadable:
        case EditFailure::kNotOpened: return system;
        case EditFailure::kReadOnly: return "is read-only; nothing written (--force writes it and keeps it read-only)";
        case EditFailure::kImmutable:
            return "is immutable (lsattr shows its attribute i), which keeps everyone, root too, from changing it; "
                   "nothing written (chattr -i lifts it)";
        case EditFailure::kAppendOnly:
            return "is append-only (lsattr shows its attribute a), which keeps everyone, root too, from changing it "
                   "but at its end; nothing written (chattr -a lifts it)";
        case EditFailure::kReadOnlyFileSystem:
            return "is on a read-only file system" +
                   (result.mountPoint.empty() ? std::string()
                                              : " (mounted read-only at " + QuoteText(result.mountPoint) + ")") +
                   ", which keeps everyone, root too, from changing it; nothing written";
        case EditFailure::kNotPermitted: return "is not writable by this user (permission denied); nothing written";
        case EditFailure::kReadOnlyNotPermitted:
            return "is read-only, and this user may not write it (permission denied); nothing written";
        case EditFailure::kHardLinks: {
            const bool one = result.otherLinks == 1;
            return "has " + std::to_string(result.otherLinks + 1) + " names (hard links): " + name +
                   " puts a new file in its place under this name alone, and the other " +
                   (one ? "name" : std::to_string(result.otherLinks) + " names") +
                   " would keep the old value; nothing written (--break-hard-links sets it so all the same)";
        }
        case EditFailure::kUnsafePath: return UnsafePathText(result.hazard);
        case EditFailure::kLockHeld: return GaveUpText(result.wait, command);
        case EditFailure::kValueRangeLocked:
            if (rewritten) return "is written in place, and " + GaveUpText(result.wait, command);
            return "is in use by running programs, and " + GaveUpText(result.wait, command);
        case EditFailure::kLeftBeside:
            return system + "; the old file is gone, and the new value is in " + QuoteText(result.leftBeside) +
                   ": give that file the old one's name";
        case EditFailure::kChanged: return "changed while being edited; nothing written";
        case EditFailure::kFailed: return system + kUnchanged;
        case EditFailure::kUnflushed: return "the new value is in place, but " + system;
        case EditFailure::kInUseOtherLength:
            if (command != "set") {
                return "is in use by running programs, which keep it from being replaced, and " + name +
                       " changes its length, which a write in place cannot while they read it: end those programs "
                       "first" +
                       std::string(kUnchanged);
            }
            return "is in use by running programs, which keep it from being replaced: a value of the same length is "
                   "written in place, one of another length needs those programs ended first" +
                   std::string(kUnchanged);
        case EditFailure::kInPlaceFailed:
            if (rewritten) {
                return "cannot be written in place, as it must be (" + InPlaceCauseText(result.inPlace) +
                       "): " + system + outcome;
            }
            return "is in use by running programs, and writing in place failed: " + system + outcome;
        case EditFailure::kInPlaceNotReadBack:
            if (rewritten) return "the bytes written in place do not read back as planned" + outcome;
            return "is in use by running programs; the value written in place does not read back" + outcome;
        case EditFailure::kReplacedRepeatedly: return "is replaced again and again by another program; try again";
        case EditFailure::kInPlaceTooFar:
            return "must be written in place (" + InPlaceCauseText(result.inPlace) + "), and the change moves the " +
                   std::to_string(result.restLength) + " bytes after it, more than a write in place holds (" +
                   std::to_string(kInPlaceMoveLimit / (std::uint64_t{1} << 20)) + " MiB)" + kUnchanged +
                   (result.inPlace == InPlaceCause::kOwnerNotKept
                        ? " (run " + name + " as the file's owner or as root, so that a new file takes its place)"
                        : " (give this user write permission on the file's directory, so that a new file takes its "
                          "place)");
    }
    return system;
}
