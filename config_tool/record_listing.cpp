#include "record_listing.h"

#include <algorithm>
#include <cstring>

#include "file_form.h"
#include "record_trace.h"
#include "record_value.h"
#include "value_problems.h"

namespace {

// "line 9 is ..." or, for a text that starts with ":", "line 9: ...".
void Note(RecordListing* listing, long line, const std::string& text) {
    const std::string lineName = "line " + std::to_string(line);
    listing->notes.push_back({line, lineName + (text.rfind(':', 0) == 0 ? "" : " ") + text});
}

// The walk reads head line, entry line, head line, ... so the reader's
// lines alternate, a head line at every even index.
void NoteLine(const RecordTrace& trace, std::size_t index, RecordListing* listing) {
    const TracedLine& line = trace.lines[index];
    if (line.text.empty()) return;
    const bool isHead = index % 2 == 0;
    const bool endsWithLineFeed = line.text.back() == '\n';
    // The rest of a cut line starts on the same line; a read at the end does
    // too, after a last line without a line end, but yields nothing.
    const bool cut = index + 1 < trace.lines.size() && !trace.lines[index + 1].text.empty() &&
                     trace.lines[index + 1].lineNumber == line.lineNumber;
    if (cut && (index == 0 || trace.lines[index - 1].lineNumber != line.lineNumber)) {
        Note(listing, line.lineNumber,
             std::string("is longer than the ") +
                 (isHead ? "199 characters read for a head line" : "399 characters read for an entry line") +
                 ": the rest is read as the next line, which shifts the pairing of the lines after it");
    }
    if (line.text.find('\0') != std::string::npos) {
        Note(listing, line.lineNumber, "holds a zero byte: the launcher's reading of it ends there");
    }
    if (!isHead && !endsWithLineFeed && !cut && FindEntryFields(line.text.c_str()).firstSemicolon >= 0) {
        Note(listing, line.lineNumber, "has no line end: the value of its record reads as empty");
    }
    if (isHead && index + 1 < trace.lines.size() && trace.lines[index + 1].text.empty()) {
        Note(listing, line.lineNumber, "is never examined: no entry line follows it");
    }
}

void NoteEndOfFileMark(const std::string& bytes, RecordListing* listing) {
    const std::size_t mark = EndOfFileMarkOffset(bytes);
    if (mark == std::string::npos) return;
    const long line = 1 + static_cast<long>(std::count(bytes.begin(), bytes.begin() + static_cast<long>(mark), '\n'));
    Note(listing, line,
         "holds a byte 0x1A (at offset " + std::to_string(mark) + "), which ends the text: the " +
             std::to_string(bytes.size() - mark - 1) + " bytes after it are never read");
}

// Values that are no encipherment, and whether the launcher's record gives
// a program it can start.
void NoteValues(const RecordTrace& trace, RecordListing* listing) {
    for (std::size_t i = 0; i < listing->records.size(); ++i) {
        const ListedRecord& record = listing->records[i];
        // An entry line without a line end has a note of its own.
        const TracedLine& entry = trace.lines[2 * i + 1];
        const bool endsWithLineFeed = !entry.text.empty() && entry.text.back() == '\n';
        const std::string problem = endsWithLineFeed ? ValueFieldProblem(record.hexValue) : "";
        if (!problem.empty()) Note(listing, record.record.entryLine, ": " + problem);
    }
    if (!listing->launchersRecord) {
        listing->notes.push_back({0,
                                  "no record is the launcher's (none has section \"\", key DB_SYSTEM or number 0): "
                                  "it would look for VESTROPA_.EXE"});
        listing->usable = false;
        return;
    }
    const std::size_t index = *listing->launchersRecord;
    const ListedRecord& record = listing->records[index];
    const TracedLine& head = trace.lines[2 * index];
    const TracedLine& entry = trace.lines[2 * index + 1];
    if (LooksShifted(head.text, entry.text)) {
        Note(listing, record.record.headLine,
             "starts the record the launcher takes, lines " + std::to_string(record.record.headLine) + "," +
                 std::to_string(record.record.entryLine) +
                 ", which pairs the lines otherwise than they look: a blank or extra line before them shifts the "
                 "pairing");
    }
    const std::string problem = ProgramNameProblem(record.value);
    if (!problem.empty()) Note(listing, record.record.entryLine, ": " + problem);
    listing->usable = problem.empty() && ValueFieldProblem(record.hexValue).empty();
}

}  // namespace

RecordListing ListRecords(const std::string& bytes) {
    RecordListing listing;
    RecordTrace trace;
    StartRecordTrace(&trace, bytes);
    const RecordRequest launcher = LauncherRequest();
    RawRecord record;
    while (TraceNextRecord(&trace, &record)) {
        const bool takes = !listing.launchersRecord &&
                           MatchRecord(&record, launcher.section.c_str(), launcher.key.c_str(), launcher.number);
        if (takes) listing.launchersRecord = listing.records.size();
        listing.records.push_back({SummarizeRecord(record), record.value, DecipherRecordValue(record.value), takes});
    }
    const std::optional<ListingNote> utf16 = Utf16Note(bytes);
    if (utf16) {
        // Every other line would have a zero byte of its own to tell of.
        listing.notes.push_back(*utf16);
    } else {
        for (std::size_t i = 0; i < trace.lines.size(); ++i) NoteLine(trace, i, &listing);
        for (ListingNote& note : FormNotes(bytes, trace.textEnd)) listing.notes.push_back(std::move(note));
    }
    NoteEndOfFileMark(bytes, &listing);
    NoteValues(trace, &listing);
    std::stable_sort(listing.notes.begin(), listing.notes.end(),
                     [](const ListingNote& a, const ListingNote& b) { return a.line < b.line; });
    return listing;
}
