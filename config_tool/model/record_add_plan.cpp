#include "config_tool/model/record_add_plan.h"

#include "config/record_lookup.h"
#include "config_tool/model/line_form.h"
#include "config_tool/model/record_selection.h"
#include "config_tool/model/record_stream.h"
#include "config_tool/model/secret_keys.h"
#include "config_tool/model/value_cipher.h"

namespace {

bool Refuse(EditRefusal* refusal, EditRefusalKind kind, long line = 0) {
    refusal->kind = kind;
    refusal->line = line;
    return false;
}

// A field is taken by position between ";": it must hold none, and no
// line break or zero byte, which end the line or its text. An empty one
// reads as the rest of its line (";;" gives the section ";").
bool CheckField(const std::string& text, RecordField field, EditRefusal* refusal) {
    refusal->field = field;
    if (text.empty()) return Refuse(refusal, EditRefusalKind::kFieldEmpty);
    if (text.find('\0') != std::string::npos) return Refuse(refusal, EditRefusalKind::kFieldZeroByte);
    if (text.find_first_of("\r\n") != std::string::npos) return Refuse(refusal, EditRefusalKind::kFieldLineBreak);
    if (text.find(';') != std::string::npos) return Refuse(refusal, EditRefusalKind::kFieldSemicolon);
    return true;
}

bool LooksMeantForTheLauncher(const NewRecord& record) {
    const LookupRequest launcher = LauncherRequest();
    return record.section == launcher.section || record.key == launcher.key || record.number == launcher.number;
}

// Whether the line's bytes end in CR LF.
bool EndsInCrLf(const ByteRanges& file, const TracedLine& line) {
    unsigned char last[2] = {0, 0};
    return line.end - line.begin >= 2 && ReadRange(file, line.end - 2, last, 2) == 2 && last[0] == '\r' &&
           last[1] == '\n';
}

// The new bytes read again as the launcher's walk reads them: the record
// asked for must be there as planned, its value exactly `value`, and the
// launcher's lookup must take it where it is the launcher's record.
bool ReadsBack(const ByteRanges& file, const RecordAdd& add, std::string_view value) {
    const ByteSplice& splice = add.splice;
    const auto newBytes = [&] { return SplicedStream{file, &splice, 0}; };
    SplicedStream again = newBytes();
    RecordStream stream;
    StartRecordStream(&stream, ReadFrom(&again));
    RecordSelector selector;
    selector.section = add.record.section;
    selector.key = add.record.key;
    const Selection found = SelectRecord(&stream, selector);
    const FileRecord& planned = add.record;
    if (!found.found || found.record.headLine != planned.headLine || found.record.entryLine != planned.entryLine ||
        found.record.number != planned.number || found.record.hexValue != planned.hexValue ||
        found.record.isLaunchersRecord != planned.isLaunchersRecord || DecipherRecordValue(planned.hexValue) != value) {
        return false;
    }
    if (!planned.isLaunchersRecord) return true;
    const LookupRequest launcher = LauncherRequest();
    SplicedStream lookedUp = newBytes();
    ConfigRecordFields record;
    LookupRecordInSource(ReadFrom(&lookedUp), launcher.section.c_str(), launcher.key.c_str(), launcher.number, &record);
    return value == record.value;
}

// The record that ends with the file's last line, read as it will be once
// that line has its line end.
FileRecord EndedRecord(const TracedLine& head, const TracedLine& entry, const Selection& selection) {
    RawRecord record;
    const std::string ended = entry.text + "\n";
    ParseRecordLines(head.text.c_str(), ended.c_str(), &record);
    record.headLineNumber = head.lineNumber;
    record.entryLineNumber = entry.lineNumber;
    const bool launchers =
        selection.earlierLaunchersRecord && selection.earlierLaunchersRecord->entryLine == entry.lineNumber;
    return FileRecordOf(record, launchers);
}

}  // namespace

bool PlanRecordAdd(const ByteRanges& file, const NewRecord& wanted, std::string_view value,
                   const ValueEditOptions& options, RecordAdd* add, EditRefusal* refusal) {
    *add = RecordAdd{};
    if (!CheckValueText(value, refusal) || !CheckField(wanted.section, RecordField::kSection, refusal) ||
        !CheckField(wanted.key, RecordField::kKey, refusal)) {
        return false;
    }
    const std::string hexText = EncipherRecordValue(value);
    const std::string headText = ";" + wanted.section + ";\n";
    const std::string entryPrefix = std::to_string(wanted.number) + ";" + wanted.key + ";";
    if (headText.size() > kLongestHeadLine) {
        refusal->lineLength = headText.size();
        return Refuse(refusal, EditRefusalKind::kHeadLineTooLong);
    }
    if (entryPrefix.size() + hexText.size() + 1 > kLongestEntryLine) {
        // Every value takes whole blocks of 16 characters, the empty one too.
        const std::size_t room =
            kLongestEntryLine - 1 > entryPrefix.size() ? kLongestEntryLine - 1 - entryPrefix.size() : 0;
        refusal->lineLength = entryPrefix.size() + hexText.size() + 1;
        refusal->fits = room / 16 * 8;
        if (room < 16) {
            // Not even the empty value fits: the key is what is too long.
            const std::size_t around = std::to_string(wanted.number).size() + 2 + 16 + 1;
            refusal->fits = kLongestEntryLine > around ? kLongestEntryLine - around : 0;
            return Refuse(refusal, EditRefusalKind::kKeyTooLong);
        }
        return Refuse(refusal, EditRefusalKind::kValueTooLong);
    }

    // The whole file, walked as the launcher walks it: a record with this
    // section and key stops the walk.
    RangeStream bytes{file, 0};
    RecordStream stream;
    StartRecordStream(&stream, ReadFrom(&bytes));
    RecordSelector same;
    same.section = wanted.section;
    same.key = wanted.key;
    refusal->selection = SelectRecord(&stream, same);
    const Selection& selection = refusal->selection;
    if (selection.found) return Refuse(refusal, EditRefusalKind::kRecordExists, selection.record.headLine);
    if (stream.endOfFileMark != kNoEndOfFileMark) {
        return Refuse(refusal, EditRefusalKind::kTextEnded, stream.reader.lineFeeds + 1);
    }
    // The walk ends reading a head line and an entry line that yield
    // nothing; a head line that yields something has no entry line, and the
    // new head line would be read as its entry line.
    // The cause told is that line where it is blank, else the last line
    // before that shifts the pairing, if any.
    const TracedLine& lastHead = RecentLine(stream, 1);
    if (!lastHead.text.empty()) {
        if (IsBlank(lastHead.text)) refusal->selection.shift = {PairingShift::kBlankLine, lastHead.lineNumber};
        return Refuse(refusal, EditRefusalKind::kNewRecordShifted, lastHead.lineNumber);
    }

    // The last line of the file, and the one before it: the entry line and
    // the head line of the last record.
    const TracedLine* last =
        stream.linesRead >= 3 && !RecentLine(stream, 2).text.empty() ? &RecentLine(stream, 2) : nullptr;
    const TracedLine* beforeLast = last != nullptr && stream.linesRead >= 4 ? &RecentLine(stream, 3) : nullptr;
    const bool lineEndFirst = last != nullptr && !EndsWithLineFeed(*last);
    if (last != nullptr && EndsWithLineFeed(*last)) {
        add->crLf = EndsInCrLf(file, *last);
    } else if (beforeLast != nullptr && EndsWithLineFeed(*beforeLast)) {
        add->crLf = EndsInCrLf(file, *beforeLast);
    } else {
        add->crLf = true;  // no line end to go by: the product's own, CR LF
    }
    const std::string lineEnd = add->crLf ? "\r\n" : "\n";
    if (lineEndFirst) {
        add->lineEndAddedTo = last->lineNumber;
        if (beforeLast != nullptr) add->endedRecord = EndedRecord(*beforeLast, *last, selection);
    }

    add->splice.offset = ReadToTheEnd(&stream);
    add->splice.replaced.clear();
    add->splice.bytes =
        (lineEndFirst ? lineEnd : "") + ";" + wanted.section + ";" + lineEnd + entryPrefix + hexText + lineEnd;
    const long headLine = stream.reader.lineFeeds + (lineEndFirst ? 2 : 1);
    const bool launchers = !selection.earlierLaunchersRecord && LooksMeantForTheLauncher(wanted);
    add->record = FileRecord{headLine,   headLine + 1, wanted.number, wanted.section,
                             wanted.key, hexText,      launchers,     IsSecretKey(wanted.key)};
    const std::string valueText(value);
    add->nameProblem = launchers ? ProgramNameProblem(valueText) : NameProblem::kNone;
    add->missesMappingByCase = launchers && MissesTheMappingByCase(valueText);
    add->variantProgram = launchers ? VariantProgramFor(valueText) : std::string();
    add->earlierLaunchersRecord = LooksMeantForTheLauncher(wanted) ? selection.earlierLaunchersRecord : std::nullopt;
    if (RefusesName(add->nameProblem) && !options.allowNoProgram) {
        refusal->name = add->nameProblem;
        refusal->variantProgramAfter = add->variantProgram;
        return Refuse(refusal, EditRefusalKind::kNoProgramName, add->record.entryLine);
    }
    if (!ReadsBack(file, *add, value)) return Refuse(refusal, EditRefusalKind::kNoReadBack);
    return true;
}
