/*
 * Renders the outcome of the add and remove commands, as plain text on one stream or as a single
 * JSON object. AddWarnings gathers add's warnings into EditNote values once. WriteAddWarnings
 * writes that list to the error stream, and the JSON report places the same list among its notes,
 * so both outputs name the same problems. NotesJsonOf builds every notes array in one fixed order:
 * given notes, the line-end note, the collected warnings, then the edit's own notes. Every value
 * passes through the record's masking, so a secret stays hidden unless showSecrets is set.
 */
#include "config_tool/output/record_change_output.h"

#include <vector>

#include "config_tool/model/value_problems.h"
#include "config_tool/output/edit_notes_output.h"
#include "config_tool/output/edit_way_output.h"
#include "config_tool/output/given_text_output.h"
#include "config_tool/output/json_writer.h"
#include "config_tool/output/messages.h"
#include "config_tool/output/note_output.h"
#include "config_tool/output/record_output.h"
#include "config_tool/output/set_output.h"

namespace {

// Each check adds at most one note, in a fixed order: case miss, program name problem, earlier
// launcher's record, bytes stored as given. The earlier-record note points at that record's head
// line, and the others point at the new record's entry line. The result is empty when no check
// applies.
std::vector<EditNote> AddWarnings(const RecordAdd& add, const std::string& value, bool showSecrets) {
    const FileRecord& record = add.record;
    std::vector<EditNote> notes;
    if (add.missesMappingByCase) {
        notes.push_back({"missesMappingByCase", record.entryLine, nullptr,
                         MissesMappingByCaseText(record, value, add.variantProgram, showSecrets)});
    }
    if (add.nameProblem != NameProblem::kNone) {
        notes.push_back(
            {"programName", record.entryLine, NameProblemName(add.nameProblem), NameProblemText(add.nameProblem)});
    }
    if (add.earlierLaunchersRecord) {
        notes.push_back({"earlierLaunchersRecord", add.earlierLaunchersRecord->headLine, nullptr,
                         EarlierLaunchersRecordText(*add.earlierLaunchersRecord)});
    }
    // Unlike the other checks, which read flags of the add plan, this one is worked out here from
    // the value itself.
    if (const std::optional<BytesAsGiven> asGiven = BytesStoredAsGiven(value)) {
        notes.push_back(
            {"bytesStoredAsGiven", record.entryLine, nullptr, BytesAsGivenText(record, value, *asGiven, showSecrets)});
    }
    return notes;
}

// The file's last line had no line end, and got one: the record it ends
// is read with its value from then on.
std::string LineEndAddedText(const RecordAdd& add) {
    std::string text = "line " + std::to_string(add.lineEndAddedTo) +
                       ", the last, had no line end: it is ended first, in the file's line ends";
    // endedRecord is present only when that last line ended a record, and only then is the clause
    // about its value, read as empty before, added.
    if (add.endedRecord) {
        text += ", so the launcher's walk reads the value of " + RecordText(*add.endedRecord) +
                (add.endedRecord->isLaunchersRecord ? " (the launcher's record)" : "") +
                ", which it read as empty before";
    }
    return text;
}

// add may be null, as the removal report passes it. In that case no lineEndAdded note is written,
// but the given notes and the edit's notes still are.
std::string NotesJsonOf(const std::vector<EditNote>& notes, const RecordAdd* add, const ConfigEditResult& result) {
    std::string json = "[";
    AppendGivenNotesJson(&json);
    // Zero means no line end was added.
    if (add != nullptr && add->lineEndAddedTo > 0) {
        AppendJsonElement(&json, NoteJson("lineEndAdded", add->lineEndAddedTo, nullptr, LineEndAddedText(*add)));
    }
    for (const EditNote& note : notes)
        AppendJsonElement(&json, NoteJson(note.kind, note.line, note.problem, note.text));
    AppendEditNotesJson(&json, result);
    return json + "]";
}

// The planned-only way is the dry run. It switches every report's wording to "would".
bool DryRun(const ConfigEditResult& result) { return result.way == ConfigEditWay::kPlannedOnly; }

}  // namespace

// The JSON branch returns early. The text branch leaves out the warnings, which go to the error
// stream through WriteAddWarnings instead. It shows the line-end note directly, because the text
// form has no notes list.
void WriteAddReport(std::ostream& out, const RecordAdd& add, const std::string& value, const ConfigEditResult& result,
                    bool json, bool showSecrets) {
    const FileRecord& record = add.record;
    const std::string& program = add.variantProgram;
    if (json) {
        std::string text = "{";
        AppendJsonMember(&text, "record", RecordJson(record, value, showSecrets));
        // The literal "null" is appended as raw JSON. Only the launcher's record gets a variant
        // program object.
        AppendJsonMember(&text, "variantProgram",
                         record.isLaunchersRecord ? VariantProgramJson(record, program, showSecrets) : "null");
        AppendEditWayJson(&text, result);
        AppendJsonMember(&text, "notes", NotesJsonOf(AddWarnings(add, value, showSecrets), &add, result));
        out << text << "}\n";
        return;
    }
    out << "record: " << RecordText(record)
        << (record.isLaunchersRecord ? " (the launcher's record: no earlier record is)\n" : "\n")
        << "value: " << RecordValueText(record, value, showSecrets) << "\n";
    if (record.isLaunchersRecord) {
        out << (DryRun(result) ? "the launcher would start: " : "the launcher starts: ")
            << RecordValueText(record, program, showSecrets) << "\n";
    }
    if (add.lineEndAddedTo > 0) out << "note: " << LineEndAddedText(add) << "\n";
    out << EditWayText(result, "record added") << "\n";
    WriteEditNotes(out, result);
}

void WriteAddWarnings(std::ostream& err, const std::string& file, const RecordAdd& add, const std::string& value,
                      bool showSecrets) {
    for (const EditNote& note : AddWarnings(add, value, showSecrets)) {
        WriteWarning(err, file, note.text);
    }
}

// launchersRecordAfter is the record the launcher takes once this one is gone. It is empty when no
// record remains, and then the program comes from the launcher's own name.
void WriteRemovalReport(std::ostream& out, const RecordRemoval& removal, const ConfigEditResult& result, bool json,
                        bool showSecrets) {
    const FileRecord& record = removal.record;
    const std::optional<FileRecord>& after = removal.launchersRecordAfter;
    const std::string& programAfter = removal.variantProgramAfter;
    if (json) {
        std::string text = "{";
        AppendJsonMember(&text, "record", RecordJson(record, removal.value, showSecrets));
        AppendJsonMember(&text, "launchersRecordAfter",
                         after ? RecordJson(*after, removal.launchersValueAfter, showSecrets) : "null");
        std::string program = "null";
        // A program is reported only when the removed record was the launcher's. Otherwise
        // variantProgram stays JSON null.
        if (record.isLaunchersRecord) {
            // Without a record, the launcher's name is its own, no secret.
            program = after ? VariantProgramJson(*after, programAfter, showSecrets)
                            : VariantProgramJson(FileRecord{}, programAfter, showSecrets);
        }
        AppendJsonMember(&text, "variantProgram", program);
        AppendEditWayJson(&text, result);
        // Removal has no warnings of its own and no line-end case, so the note list is empty and
        // add is null.
        AppendJsonMember(&text, "notes", NotesJsonOf({}, nullptr, result));
        out << text << "}\n";
        return;
    }
    out << "record: " << RecordText(record) << (record.isLaunchersRecord ? " (the launcher's record)\n" : "\n")
        << "value: " << RecordValueText(record, removal.value, showSecrets) << "\n";
    if (record.isLaunchersRecord) {
        const char* reads = DryRun(result) ? "the launcher would read " : "the launcher now reads ";
        // Without a following record, a default FileRecord stands in for the record when the
        // program is rendered, the same as in the JSON branch.
        if (after) {
            // The verb changes with the dry run: "start " against "starts ".
            out << reads << RecordText(*after) << " and start" << (DryRun(result) ? " " : "s ")
                << RecordValueText(*after, programAfter, showSecrets) << "\n";
        } else {
            out << (DryRun(result) ? "the launcher would find no record and look for "
                                   : "the launcher now finds no record and looks for ")
                << RecordValueText(FileRecord{}, programAfter, showSecrets) << "\n";
        }
    }
    out << EditWayText(result, "record removed") << "\n";
    WriteEditNotes(out, result);
}
