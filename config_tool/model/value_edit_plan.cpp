#include "config_tool/model/value_edit_plan.h"

#include <algorithm>

#include "config/record_lookup.h"
#include "config_tool/model/byte_sources.h"
#include "config_tool/model/line_form.h"
#include "config_tool/model/value_cipher.h"

namespace {

bool Refuse(EditRefusal* refusal, EditRefusalKind kind, long line = 0) {
    refusal->kind = kind;
    refusal->line = line;
    return false;
}

// The entry line must hold a value field that can be replaced without
// changing how the rest of the record reads.
bool CheckEntryLine(const RecordStream& stream, const ByteRanges& file, const EntryFieldPositions& at,
                    EditRefusal* refusal) {
    // The record's lines: a head line that is the rest of a cut line, or an
    // entry line that is the rest of its head line, are not what they look
    // like in the file.
    const TracedLine& entry = RecentLine(stream, 0);
    const TracedLine& head = RecentLine(stream, 1);
    if (HeadLineIsRest(stream) || EntryLineIsRest(stream)) {
        return Refuse(refusal, EditRefusalKind::kPairedAcrossLongLine, head.lineNumber);
    }
    const bool endsWithLineFeed = EndsWithLineFeed(entry);
    if (IsCutShort(entry, file)) {
        return Refuse(refusal, EditRefusalKind::kEntryLineTooLong, entry.lineNumber);
    }
    if (entry.text.find('\0') != std::string::npos) {
        return Refuse(refusal, EditRefusalKind::kEntryLineZeroByte, entry.lineNumber);
    }
    if (!endsWithLineFeed) {
        // A 0x1A ends the text: the line feed after it is never read.
        const bool textEnded = stream.endOfFileMark != kNoEndOfFileMark && stream.endOfFileMark >= entry.begin;
        return Refuse(refusal, textEnded ? EditRefusalKind::kEntryLineTextEnded : EditRefusalKind::kNoLineEnd,
                      entry.lineNumber);
    }
    if (at.firstSemicolon < 0 || at.secondSemicolon == at.firstSemicolon) {
        return Refuse(refusal, EditRefusalKind::kNoValueField, entry.lineNumber);
    }
    if (at.secondSemicolon == at.firstSemicolon + 1) {
        return Refuse(refusal, EditRefusalKind::kEmptyKeyField, entry.lineNumber);
    }
    return true;
}

bool CheckLength(const EntryFieldPositions& at, const std::string& hexText, long line, EditRefusal* refusal) {
    const auto before = static_cast<std::size_t>(at.secondSemicolon) + 1;
    const std::size_t length = before + hexText.size() + 1;
    if (length <= kLongestEntryLine) return true;
    // Every value takes whole blocks of 16 characters, the empty one too.
    const std::size_t room = kLongestEntryLine - 1 > before ? kLongestEntryLine - 1 - before : 0;
    refusal->lineLength = length;
    refusal->fits = room / 16 * 8;
    return Refuse(refusal, EditRefusalKind::kValueTooLong, line);
}

// Finds the record again in the new bytes: the same record must be
// selected, read the same but for its value, and the value must come back
// exactly, from the lookup too where the record is the lookup's.
bool ReadsBack(const ByteRanges& file, const RecordSelector& selector, const ValueEdit& edit, const ByteSplice& splice,
               std::string_view value) {
    const auto newBytes = [&] { return SplicedStream{file, &splice, 0}; };
    SplicedStream again = newBytes();
    RecordStream stream;
    StartRecordStream(&stream, ReadFrom(&again));
    const Selection found = SelectRecord(&stream, selector);
    const FileRecord& old = edit.record;
    if (!found.found || found.record.headLine != old.headLine || found.record.entryLine != old.entryLine ||
        found.record.number != old.number || found.record.section != old.section || found.record.key != old.key ||
        found.record.hexValue != splice.bytes || DecipherRecordValue(found.record.hexValue) != value) {
        return false;
    }
    if (!UsesLookup(selector)) return true;
    const LookupRequest request = LookupRequestOf(selector);
    SplicedStream lookedUp = newBytes();
    ConfigRecordFields record;
    LookupRecordInSource(ReadFrom(&lookedUp), request.section.c_str(), request.key.c_str(), request.number, &record);
    return value == record.value;
}

// The hexadecimal text of `value` in `blocks` blocks, zero bytes after it,
// where it fits: the launcher and the lookup end a value at its first zero
// byte, so it reads as the value. Empty where it does not fit.
std::string PaddedHexText(std::string_view value, std::size_t blocks) {
    if (value.size() > blocks * 8 || blocks == 0) return "";
    std::string padded(value);
    padded.resize(blocks * 8, '\0');
    return EncipherRecordValue(padded);
}

}  // namespace

// The lookup ends a value at its first zero byte, and get, show and the
// launcher's program name take values as one line.
bool CheckValueText(std::string_view value, EditRefusal* refusal) {
    if (value.find('\0') != std::string_view::npos) return Refuse(refusal, EditRefusalKind::kValueZeroByte);
    if (value.find_first_of("\r\n") != std::string_view::npos) {
        return Refuse(refusal, EditRefusalKind::kValueLineBreak);
    }
    return true;
}

bool PlanValueEdit(const ByteRanges& file, const RecordSelector& selector, std::string_view value,
                   const ValueEditOptions& options, ValueEdit* edit, EditRefusal* refusal) {
    if (!CheckValueText(value, refusal)) return false;
    RangeStream bytes{file, 0};
    RecordStream stream;
    StartRecordStream(&stream, ReadFrom(&bytes));
    refusal->selection = SelectRecord(&stream, selector);
    if (!refusal->selection.found) return Refuse(refusal, EditRefusalKind::kNoRecord);
    const Selection& selection = refusal->selection;
    edit->record = selection.record;
    edit->oldValue = DecipherRecordValue(edit->record.hexValue);
    edit->shiftedPairing = LooksShifted(RecentLine(stream, 1).text, RecentLine(stream, 0).text);
    const std::string valueText(value);
    edit->nameProblem = edit->record.isLaunchersRecord ? ProgramNameProblem(valueText) : NameProblem::kNone;
    edit->oldNameProblem = edit->record.isLaunchersRecord ? ProgramNameProblem(edit->oldValue) : NameProblem::kNone;
    edit->missesMappingByCase = edit->record.isLaunchersRecord && MissesTheMappingByCase(valueText);
    edit->variantProgram = edit->record.isLaunchersRecord ? VariantProgramFor(valueText) : std::string();
    edit->variantProgramBefore = edit->record.isLaunchersRecord ? VariantProgramFor(edit->oldValue) : std::string();
    edit->controlCharacters = HasControlCharacter(value) && edit->nameProblem != NameProblem::kNamesNoFile;
    edit->outerBlanks = edit->record.isLaunchersRecord ? OuterBlanks::kNone : OuterBlanksOf(value);
    edit->earlierLaunchersRecord = LauncherReadsInstead(selection);
    // A field that holds more than the value's encipherment (characters
    // the launcher's reading leaves out) is written anew.
    const std::string hexText = EncipherRecordValue(value);
    const std::string& oldHex = edit->record.hexValue;
    // The value zero-padded to the old field's blocks: what a write in
    // place puts there, and what it may have put there before.
    const std::string padded = oldHex.size() % 16 == 0 ? PaddedHexText(value, oldHex.size() / 16) : "";
    edit->unchanged = oldHex == hexText || (!padded.empty() && oldHex == padded);
    edit->splice = ByteSplice{};
    edit->droppedTail.clear();
    if (edit->unchanged) return true;
    if (RefusesName(edit->nameProblem) && !options.allowNoProgram) {
        refusal->name = edit->nameProblem;
        refusal->variantProgramAfter = edit->variantProgram;
        return Refuse(refusal, EditRefusalKind::kNoProgramName, edit->record.entryLine);
    }

    const TracedLine& entry = RecentLine(stream, 0);
    const EntryFieldPositions at = FindEntryFields(entry.text.c_str());
    if (!CheckEntryLine(stream, file, at, refusal)) return false;
    if (edit->shiftedPairing) return Refuse(refusal, EditRefusalKind::kShiftedPairing, selection.shift.line);
    if (!CheckLength(at, hexText, entry.lineNumber, refusal)) return false;

    // Up to its line feed an entry line's text is its bytes one for one: text
    // mode only drops the CR of a final CR LF and stops at 0x1A.
    // The line is at most kEntryLineSize bytes, its line end included.
    const auto valueBegin = static_cast<std::size_t>(at.secondSemicolon) + 1;
    const auto valueEnd = static_cast<std::size_t>(at.lineFeed);
    std::string lineBytes(valueEnd, '\0');
    if (ReadRange(file, entry.begin, reinterpret_cast<unsigned char*>(lineBytes.data()), valueEnd) !=
            static_cast<long>(valueEnd) ||
        lineBytes != std::string_view(entry.text).substr(0, valueEnd)) {
        return Refuse(refusal, EditRefusalKind::kEntryLineNotInBytes, entry.lineNumber);
    }
    edit->splice = ByteSplice{entry.begin + valueBegin, lineBytes.substr(valueBegin), hexText, {}};
    if (ValueFieldProblem(oldHex, &edit->oldValue) == ValueProblem::kIgnoredTail) {
        edit->droppedTail = oldHex.substr(oldHex.size() - ProblemLength(oldHex, ValueProblem::kIgnoredTail));
    }
    if (!ReadsBack(file, selector, *edit, edit->splice, value)) return Refuse(refusal, EditRefusalKind::kNoReadBack);
    if (!padded.empty() && padded.size() == edit->splice.replaced.size() && padded != hexText) {
        ByteSplice sameLength = edit->splice;
        sameLength.bytes = padded;
        if (ReadsBack(file, selector, *edit, sameLength, value)) edit->splice.sameLength = padded;
    }
    return true;
}

bool PlanValueEdit(std::string_view bytes, const RecordSelector& selector, std::string_view value,
                   const ValueEditOptions& options, ValueEdit* edit, EditRefusal* refusal) {
    return PlanValueEdit(RangesOf(&bytes), selector, value, options, edit, refusal);
}
