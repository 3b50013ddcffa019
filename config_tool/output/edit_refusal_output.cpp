#include "config_tool/output/edit_refusal_output.h"

#include "config_tool/output/messages.h"
#include "config_tool/output/note_output.h"
#include "config_tool/output/record_output.h"
#include "config_tool/output/shell_quoting.h"
#include "config_tool/output/tool_names.h"

namespace {

std::string EntryLineName(long line) { return "the entry line (line " + std::to_string(line) + ") "; }

// The blank or over-long line that shifts the pairing, and its cure.
std::string ShiftingLineText(const PairingShift& shift) {
    if (shift.kind == PairingShift::kBlankLine) {
        return "line " + std::to_string(shift.line) + " is blank, yet counts as a line of a record; remove it";
    }
    return "line " + std::to_string(shift.line) +
           " is longer than the launcher reads, and its rest counts as a line; shorten it";
}

std::string ShiftedPairingText(const EditRefusal& refusal, ToolCommand command) {
    const FileRecord& record = refusal.selection.record;
    const PairingShift& shift = refusal.selection.shift;
    const bool removal = command == ToolCommand::kRemove;
    std::string text = std::string(removal ? "the record to remove" : "the record the value would go into") +
                       ", lines " + std::to_string(record.headLine) + "," + std::to_string(record.entryLine) +
                       ", pairs its lines otherwise than they look: ";
    switch (shift.kind) {
        case PairingShift::kBlankLine: text += ShiftingLineText(shift) + " (or add a line beside it)"; break;
        case PairingShift::kLongLine: text += ShiftingLineText(shift); break;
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
        case PairingShift::kLongLine: text += ShiftingLineText(shift); break;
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

}  // namespace

std::string EditRefusalText(const EditRefusal& refusal, const RecordSelector& selector, ToolCommand command) {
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
            return "on the launcher's record, " + NameProblemText(refusal.name) + starts + "; " +
                   OptionText(ToolOption::kAllowNoProgram) + " writes it all the same; the file is unchanged";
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
                   " is the launcher's record: " + LaunchersRecordAfterText(refusal) + "; " +
                   OptionText(ToolOption::kAllowNoProgram) + " removes it all the same; the file is unchanged";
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

Failure EditRefusalFailure(const EditRefusal& refusal, const RecordSelector& selector, ToolCommand command) {
    return {EditRefusalName(refusal.kind), EditRefusalText(refusal, selector, command)};
}
