#include "record_listing.h"

#include <algorithm>
#include <cstring>

#include "record_trace.h"
#include "record_value.h"

namespace {

void Note(RecordListing* listing, long line, std::string text) {
    listing->notes.push_back({line, "line " + std::to_string(line) + " " + std::move(text)});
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

}  // namespace

RecordListing ListRecords(const std::string& bytes) {
    RecordListing listing;
    RecordTrace trace;
    StartRecordTrace(&trace, bytes);
    const RecordRequest launcher = LauncherRequest();
    bool taken = false;
    RawRecord record;
    while (TraceNextRecord(&trace, &record)) {
        const bool takes =
            !taken && MatchRecord(&record, launcher.section.c_str(), launcher.key.c_str(), launcher.number);
        taken = taken || takes;
        listing.records.push_back({SummarizeRecord(record), record.value, DecipherRecordValue(record.value), takes});
    }
    for (std::size_t i = 0; i < trace.lines.size(); ++i) NoteLine(trace, i, &listing);
    NoteEndOfFileMark(bytes, &listing);
    std::stable_sort(listing.notes.begin(), listing.notes.end(),
                     [](const ListingNote& a, const ListingNote& b) { return a.line < b.line; });
    return listing;
}
