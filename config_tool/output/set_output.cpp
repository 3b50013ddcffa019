/*
 * Renders the set command's result: a report on the output stream, as text or as one JSON object,
 * and warnings on the error stream. SetWarnings builds the warning list once, and both
 * WriteSetWarnings and the JSON notes use it. The JSON notes are ordered as given notes, shifted
 * pairing, dropped tail, warnings, then the edit's notes. The text report shows the pairing and
 * tail notes inline and leaves the warnings to the error stream. It also supplies the case-miss
 * text that the add report uses, and a hint about standard input under Windows conventions.
 */
#include "config_tool/output/set_output.h"

#include <vector>

#include "config_tool/model/value_problems.h"
#include "config_tool/output/display_text.h"
#include "config_tool/output/edit_notes_output.h"
#include "config_tool/output/edit_way_output.h"
#include "config_tool/output/given_text_output.h"
#include "config_tool/output/json_writer.h"
#include "config_tool/output/messages.h"
#include "config_tool/output/note_output.h"
#include "config_tool/output/record_output.h"
#include "config_tool/output/shell_quoting.h"

namespace {

// Used both as a text note and as a JSON note. In JSON it is anchored at the record's head line.
constexpr char kShiftedPairingText[] =
    "these lines pair otherwise than they look: a blank or extra line before them shifts the pairing, as the "
    "launcher reads it too";

// The characters after the old value's blocks that the new field leaves
// out: "the 9 characters ' ;comment' after the old value's blocks, which
// the launcher does not read, are dropped".
std::string DroppedTailText(const ValueEdit& edit, bool dryRun, bool showSecrets) {
    // A tail of " ;comment" gives "the 9 characters ' ;comment' after ... are dropped", and a
    // single character gives "the character ... is dropped". When the value is masked, the
    // characters are left out and only the count is kept. A dry run says "would be" whatever the
    // count.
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
        // With no name problem the launcher "starts" the program. Any other problem than naming no
        // file makes it "look for" the program instead.
        text += edit.nameProblem == NameProblem::kNone ? (dryRun ? "start: " : "starts: ")
                                                       : (dryRun ? "look for: " : "looks for: ");
        text += shown(edit.variantProgram);
    }
    const std::string after = program(edit.nameProblem, edit.variantProgram);
    const std::string before = program(edit.oldNameProblem, edit.variantProgramBefore);
    // An unchanged program adds no parenthesis. An empty previous program reads as "nothing".
    if (after == before) return text;
    return text + " (before: " + (before.empty() ? "nothing" : shown(before)) + ")";
}

// What set warns of, on standard error before its report and among the
// notes of its JSON.
std::vector<EditNote> SetWarnings(const ValueEdit& edit, const std::string& value, bool showSecrets) {
    // Each flag of the edit adds at most one note, in this order. The earlier-record note points
    // at that record's head line, and the others point at the edited record's entry line.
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
    // Here the bytes-as-given result comes with the edit, whereas add's warnings work it out from
    // the value.
    if (edit.bytesAsGiven) {
        notes.push_back({"bytesStoredAsGiven", record.entryLine, nullptr,
                         BytesAsGivenText(record, value, *edit.bytesAsGiven, showSecrets)});
    }
    return notes;
}

}  // namespace

// Both the value and the program pass through the record's masking, so for a masked secret both
// appear as the mask.
std::string MissesMappingByCaseText(const FileRecord& record, const std::string& value,
                                    const std::string& variantProgram, bool showSecrets) {
    return RecordValueText(record, value, showSecrets) +
           " is not MSSQL: the launcher maps MSSQL alone, in upper case, to SQLSERVER, and looks for " +
           RecordValueText(record, variantProgram, showSecrets);
}

// In JSON, "record" carries the old value and "newValue" the new one, each masked alike. The
// variant program members are null unless this is the launcher's record.
void WriteSetReport(std::ostream& out, const ValueEdit& edit, const std::string& value, const ConfigEditResult& result,
                    bool json, bool showSecrets) {
    const ConfigEditWay way = result.way;
    const FileRecord& record = edit.record;
    const bool launchers = record.isLaunchersRecord;
    const auto shown = [&](const std::string& text) { return RecordValueText(record, text, showSecrets); };
    if (json) {
        const auto program = [&](const std::string& variantProgram) {
            return launchers ? VariantProgramJson(record, variantProgram, showSecrets) : "null";
        };
        // The notes array is built in full before the object, then set as its last member.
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
    // The shifted-pairing note, when present, comes between the record line and the values.
    out << "record: " << RecordText(edit.record) << (launchers ? " (the launcher's record)\n" : "\n")
        << (edit.shiftedPairing ? "note: " + std::string(kShiftedPairingText) + "\n" : "")
        << "old value: " << shown(edit.oldValue) << "\nnew value: " << shown(value) << "\n";
    const bool dryRun = way == ConfigEditWay::kPlannedOnly;
    if (!edit.droppedTail.empty()) out << "note: " << DroppedTailText(edit, dryRun, showSecrets) << "\n";
    // Only the launcher's record has a program to report, before and after.
    if (launchers) out << LauncherStartsText(edit, dryRun, showSecrets) << "\n";
    out << EditWayText(result, "value set") << "\n";
    WriteEditNotes(out, result);
}

void WriteSetWarnings(std::ostream& err, const std::string& file, const ValueEdit& edit, const std::string& value,
                      bool showSecrets) {
    for (const EditNote& note : SetWarnings(edit, value, showSecrets)) {
        WriteWarning(err, file, note.text);
    }
}

// Returns an empty string for any conventions other than Windows. The leading blank lets the hint
// follow the warning text directly.
std::string EchoBlankHint(CommandLineConventions conventions) {
    if (conventions != CommandLineConventions::kWindows) return "";
    return " (cmd's `echo X | vestropa-config ...` hands over the blank before the | on standard input; "
           "`echo X| vestropa-config ...` does not)";
}

// Under other conventions the hint is empty, so no warning about the trailing blank is written at
// all.
void WriteEchoBlankHint(std::ostream& err, const std::string& file, CommandLineConventions conventions) {
    const std::string hint = EchoBlankHint(conventions);
    if (!hint.empty()) WriteWarning(err, file, "the value read from standard input ends with a blank" + hint);
}
