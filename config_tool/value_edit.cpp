#include "value_edit.h"

#include <cstring>

#include "byte_string_source.h"
#include "file_form.h"
#include "record_lookup.h"
#include "record_value.h"

namespace {

// The longest entry line the lookup reads whole: 399 characters, its line
// feed counted.
constexpr std::size_t kLongestEntryLine = kEntryLineSize - 1;

bool Refuse(std::string* error, const std::string& reason) {
    *error = reason;
    return false;
}

std::string LineName(long line) { return "line " + std::to_string(line); }

// Only a value of one line without zero bytes is a text every reader of the
// record takes the same: the lookup ends a value at its first zero byte, and
// get, show and the launcher's program name take values as one line.
bool CheckNewValue(std::string_view value, std::string* error) {
    if (value.find('\0') != std::string_view::npos)
        return Refuse(error, "the value holds a zero byte, where the lookup would end it");
    if (value.find_first_of("\r\n") != std::string_view::npos) {
        return Refuse(error, "the value holds a line break; a value is one line of text");
    }
    return true;
}

// The entry line must hold a value field that can be replaced without
// changing how the rest of the record reads.
bool CheckEntryLine(const RecordTrace& trace, const TracedLine& entry, const EntryFieldPositions& at,
                    std::string* error) {
    // The record's lines: a head line that is the rest of a cut line, or an
    // entry line that is the rest of its head line, are not what they look
    // like in the file.
    const std::vector<TracedLine>& lines = trace.lines;
    const TracedLine& head = lines[lines.size() - 2];
    const bool headIsRest = lines.size() >= 3 && lines[lines.size() - 3].lineNumber == head.lineNumber;
    if (headIsRest || entry.lineNumber == head.lineNumber) {
        return Refuse(error, "the record read from " + LineName(head.lineNumber) +
                                 " is paired across an over-long line, not as the file shows it; mend the file first");
    }
    const std::string where = "the entry line (" + LineName(entry.lineNumber) + ") ";
    const bool endsWithLineFeed = !entry.text.empty() && entry.text.back() == '\n';
    if (!endsWithLineFeed && entry.end < trace.textEnd) {
        return Refuse(error,
                      where + "is longer than 399 characters: the launcher reads it in pieces and its value as empty");
    }
    if (entry.text.find('\0') != std::string::npos) {
        return Refuse(error, where + "holds a zero byte, where the launcher's reading of it ends");
    }
    if (!endsWithLineFeed) {
        return Refuse(error, where +
                                 "has no line end (it is the last line of the text): the launcher reads its value "
                                 "as empty; end the line first");
    }
    if (at.firstSemicolon < 0 || at.secondSemicolon == at.firstSemicolon) {
        return Refuse(error, where + "has fewer than two \";\", so it has no value field of its own");
    }
    if (at.secondSemicolon == at.firstSemicolon + 1) {
        return Refuse(error, where +
                                 "has an empty key field, which reads as the rest of the line: the key would "
                                 "change with the value");
    }
    return true;
}

bool CheckLength(const EntryFieldPositions& at, const std::string& hexText, std::string* error) {
    const std::size_t before = static_cast<std::size_t>(at.secondSemicolon) + 1;
    const std::size_t length = before + hexText.size() + 1;
    if (length <= kLongestEntryLine) return true;
    // Every value takes whole blocks, the empty one too.
    const std::size_t room = kLongestEntryLine - 1 > before ? kLongestEntryLine - 1 - before : 0;
    return Refuse(error, "the value is too long: its entry line would be " + std::to_string(length) +
                             " characters and the launcher reads at most 399; here " +
                             (room < 16 ? "no value fits"
                                        : "a value of at most " + std::to_string(room / 16 * 8) + " bytes fits"));
}

// Finds the record again in the new bytes: the same record must be
// selected, read the same but for its value, and the value must come back
// exactly, from the lookup too where the record is the lookup's.
bool VerifyEdit(const std::string& newBytes, const RecordSelector& selector, const RawRecord& old,
                const std::string& hexText, std::string_view value, std::string* error) {
    RecordTrace trace;
    StartRecordTrace(&trace, newBytes);
    RawRecord found;
    bool same = TraceSelectedRecord(&trace, selector, &found) && found.headLineNumber == old.headLineNumber &&
                found.entryLineNumber == old.entryLineNumber && found.number == old.number &&
                std::strcmp(found.section, old.section) == 0 && std::strcmp(found.key, old.key) == 0 &&
                hexText == found.value && DecipherRecordValue(found.value) == value;
    if (same && UsesLookup(selector)) {
        const RecordRequest request = LookupRequestOf(selector);
        ByteStringSource source{&newBytes, 0};
        ConfigRecordFields record;
        LookupRecordInSource(ReadFromByteString(&source), request.section.c_str(), request.key.c_str(), request.number,
                             &record);
        same = value == record.value;
    }
    if (same) return true;
    return Refuse(error, "the new value would not read back as written; the file is unchanged");
}

}  // namespace

bool PlanValueEdit(const std::string& bytes, const RecordSelector& selector, std::string_view value, ValueEdit* edit,
                   std::string* error) {
    if (!CheckNewValue(value, error)) return false;
    RecordTrace trace;
    StartRecordTrace(&trace, bytes);
    RawRecord record;
    if (!TraceSelectedRecord(&trace, selector, &record)) return Refuse(error, NoSelectedRecordReason(bytes, selector));
    edit->record = SummarizeRecord(record);
    edit->oldValue = DecipherRecordValue(record.value);
    edit->launchersRecord = IsLaunchersRecord(bytes, record.headLineNumber);
    edit->pairedOtherwise = LooksShifted(trace.lines[trace.lines.size() - 2].text, trace.lines.back().text);
    edit->unchanged = edit->oldValue == value;
    if (edit->unchanged) {
        edit->bytes = bytes;
        return true;
    }
    const TracedLine& entry = trace.lines.back();
    const EntryFieldPositions at = FindEntryFields(entry.text.c_str());
    if (!CheckEntryLine(trace, entry, at, error)) return false;
    const std::string hexText = EncipherRecordValue(value);
    if (!CheckLength(at, hexText, error)) return false;

    // Up to its line feed an entry line's text is its bytes one for one: text
    // mode only drops the CR of a final CR LF and stops at 0x1A.
    const auto valueBegin = static_cast<std::size_t>(at.secondSemicolon) + 1;
    const auto valueEnd = static_cast<std::size_t>(at.lineFeed);
    if (bytes.compare(entry.begin, valueEnd, entry.text, 0, valueEnd) != 0) {
        return Refuse(error, "the entry line (" + LineName(entry.lineNumber) + ") cannot be found in the file's bytes");
    }
    edit->bytes = bytes.substr(0, entry.begin + valueBegin) + hexText + bytes.substr(entry.begin + valueEnd);
    return VerifyEdit(edit->bytes, selector, record, hexText, value, error);
}
