/*
 * Finds the record a get or set works on in one pass over a record stream, stopping at the first
 * match so that the stream's last two lines are that record's. Each record is tested either with
 * the product's lookup or with all the given fields. On the way the walk keeps the first record
 * the launcher takes, the latest line that shifts the pairing, near misses that differ only in
 * letter case, and a pair of lines that a shift kept from being read as a match.
 */
#include "config_tool/model/record_selection.h"

#include "config_tool/model/line_form.h"
#include "platform/text/letter_case.h"

namespace {

bool MatchesAll(const RecordSelector& selector, const RawRecord& record) {
    return (!selector.section || *selector.section == record.section) &&
           (!selector.key || *selector.key == record.key) && (!selector.number || *selector.number == record.number) &&
           (!selector.headLine || *selector.headLine == record.headLineNumber);
}

// Remembers the first field of the file that equals `wanted` but for the
// letter case.
void NoteOtherCase(const std::optional<std::string>& wanted, const char* field, std::optional<std::string>* other) {
    if (wanted && !*other && *wanted != field && EqualIgnoringCase(*wanted, field)) *other = field;
}

// The lines of the record just read that shift the pairing of the lines
// after them; the later one wins.
void NoteShifts(const RecordStream& stream, PairingShift* shift) {
    const TracedLine& head = RecentLine(stream, 1);
    const TracedLine& entry = RecentLine(stream, 0);
    if (HeadLineIsRest(stream)) {
        *shift = {PairingShift::kLongLine, head.lineNumber};
    } else if (IsBlank(head.text)) {
        *shift = {PairingShift::kBlankLine, head.lineNumber};
    }
    // Checked after the head line, so a shift on the entry line wins. A rest shares the number of
    // the line it was cut from, so head.lineNumber is the cut line.
    if (EntryLineIsRest(stream)) {
        *shift = {PairingShift::kLongLine, head.lineNumber};
    } else if (IsBlank(entry.text)) {
        *shift = {PairingShift::kBlankLine, entry.lineNumber};
    }
}

bool Selects(const RecordSelector& selector, const LookupRequest& request, const RawRecord& record) {
    return UsesLookup(selector) ? MatchesRequest(record, request) : MatchesAll(selector, record);
}

// Where the pairing is shifted, the entry line of the record before and
// the head line just read are a record as the file shows it: remembers the
// first such record that the selector would take.
void NoteHiddenRecord(const RecordStream& stream, const RecordSelector& selector, const LookupRequest& request,
                      Selection* selection) {
    // Needs three lines, because the pair is the previous record's entry line and the current head
    // line. Only the first such pair is kept.
    if (selection->shift.kind == PairingShift::kNone || selection->hiddenByShift || stream.linesRead < 3) return;
    const TracedLine& head = RecentLine(stream, 2);
    const TracedLine& entry = RecentLine(stream, 1);
    // An entry line that is the rest of its head line is one cut file line, not two. An empty one
    // means the text had ended.
    if (IsRestOf(entry, head) || entry.text.empty() || LooksShifted(head.text, entry.text)) return;
    RawRecord shown{};
    ParseRecordLines(head.text.c_str(), entry.text.c_str(), &shown);
    shown.headLineNumber = head.lineNumber;
    shown.entryLineNumber = entry.lineNumber;
    if (!Selects(selector, request, shown)) return;
    selection->hiddenByShift = FileRecordOf(shown, false);
    selection->hidingShift = selection->shift;
}

}  // namespace

bool HasFields(const RecordSelector& selector) {
    return selector.section.has_value() || selector.key.has_value() || selector.number.has_value() ||
           selector.headLine.has_value();
}

bool UsesLookup(const RecordSelector& selector) {
    // A head line names exactly one record, so it overrides both --lookup and the other fields.
    return !selector.headLine && (selector.lookup || !HasFields(selector));
}

LookupRequest LookupRequestOf(const RecordSelector& selector) {
    LookupRequest request = LauncherRequest();
    if (selector.section) request.section = *selector.section;
    if (selector.key) request.key = *selector.key;
    if (selector.number) request.number = *selector.number;
    return request;
}

std::optional<FileRecord> LauncherReadsInstead(const Selection& selection) {
    const FileRecord& record = selection.record;
    const LookupRequest launcher = LauncherRequest();
    const bool meantForTheLauncher =
        record.section.empty() || record.key == launcher.key || record.number == launcher.number;
    // earlierLaunchersRecord is set only when the launcher's record came before the one found. Any
    // one of the three signs is enough to count the found record as meant for the launcher.
    return selection.found && meantForTheLauncher ? selection.earlierLaunchersRecord : std::nullopt;
}

Selection SelectRecord(RecordStream* stream, const RecordSelector& selector) {
    const bool lookup = UsesLookup(selector);
    const LookupRequest request = LookupRequestOf(selector);
    const LookupRequest launcher = LauncherRequest();
    bool launchersRecordPassed = false;
    Selection selection;
    RawRecord record;
    while (StreamNextRecord(stream, &record)) {
        // Called before NoteShifts, so the pair spanning the previous record and this one is
        // judged by the shift noted up to then.
        NoteHiddenRecord(*stream, selector, request, &selection);
        NoteShifts(*stream, &selection.shift);
        // Tested before the match, so a found record that is the launcher's own is flagged as
        // such. With no fields given, the request equals the launcher's, so the first hit is both,
        // and earlierLaunchersRecord stays empty.
        const bool launchers = !launchersRecordPassed && MatchesRequest(record, launcher);
        if (lookup ? MatchesRequest(record, request) : MatchesAll(selector, record)) {
            selection.found = true;
            selection.record = FileRecordOf(record, launchers);
            return selection;
        }
        if (launchers) {
            launchersRecordPassed = true;
            selection.earlierLaunchersRecord = FileRecordOf(record, true);
        }
        // Only for field matching, which compares bytes exactly. A lookup record is matched by
        // MatchesRequest instead.
        if (!lookup) {
            NoteOtherCase(selector.section, record.section, &selection.sectionInOtherCase);
            NoteOtherCase(selector.key, record.key, &selection.keyInOtherCase);
        }
    }
    // The final read yields no record but has still read two lines. This tries the last record's
    // entry line with them.
    NoteHiddenRecord(*stream, selector, request, &selection);
    return selection;
}
