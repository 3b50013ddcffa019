#include "config_tool/model/record_listing.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

#include "config_tool/model/line_form.h"
#include "config_tool/model/record_stream.h"
#include "config_tool/model/secret_keys.h"
#include "config_tool/model/value_cipher.h"

namespace {

// The notes come out in line order; on one line, in the order of these
// stages, and within a stage in the order they were found.
enum class Stage { kLine, kForm, kMark, kValue, kShift, kName, kFile };

struct StagedNote {
    Note note;
    Stage stage;
};

constexpr std::size_t kLeftOut = SIZE_MAX;

// The note of a kind that the next one of the same kind may continue: the
// line or record it was last given for, where it stands among the notes
// (kLeftOut: past the bound, counted once), and what it says.
struct OpenRun {
    std::uint64_t place = 0;  // 0: none open
    std::size_t index = kLeftOut;
    Note note{NoteKind::kBlankLine, 0};
};

constexpr std::size_t kNoteKinds = static_cast<std::size_t>(NoteKind::kLeftoverTemporary) + 1;  // the last kind

// Keys come again and again through a file (the same names in section
// after section): the verdicts on the last few are kept.
struct SecretKeyMemo {
    static constexpr std::size_t kKeys = 8;
    std::array<std::string, kKeys> keys;
    std::array<bool, kKeys> secret{};
    std::size_t kept = 0;  // keys held; the next goes at kept % kKeys
};

bool IsSecretKeyOf(SecretKeyMemo* memo, std::string_view key) {
    const std::size_t held = std::min(memo->kept, SecretKeyMemo::kKeys);
    for (std::size_t i = 0; i < held; ++i) {
        if (memo->keys[i] == key) return memo->secret[i];
    }
    const std::size_t slot = memo->kept++ % SecretKeyMemo::kKeys;
    memo->keys[slot] = key;
    memo->secret[slot] = IsSecretKey(key);
    return memo->secret[slot];
}

struct Listing {
    RecordStream stream;
    RecordSink sink;
    LookupRequest launcher = LauncherRequest();
    RecordListing result;
    std::vector<StagedNote> notes;
    std::array<OpenRun, kNoteKinds> runs;
    SecretKeyMemo secretKeys;
    std::uint64_t linesNoted = 0;
    LineShape shape;  // of the physical line being read
    bool otherFormNoted = false;
    bool carriageReturnsNoted = false;
    bool launchersRecordShifted = false;
    bool walked = false;  // the walk has ended: the notes on the whole file come
    // The run of identical empty records not yet handed to the sink, and
    // the texts of its first record's lines.
    std::optional<ListedRecord> run;
    std::string runHead;
    std::string runEntry;
};

// Whether `next` says what `run` says, but for its line. Over-long head and
// entry lines join one run whatever their limit.
bool SaysTheSame(const Note& run, const Note& next) {
    return next.kind != NoteKind::kValueField || (run.value == next.value && run.length == next.length);
}

void Keep(Listing* listing, Stage stage, const Note& note) {
    std::vector<StagedNote>& notes = listing->notes;
    if (!listing->walked && notes.size() >= kMostLineNotes) {
        ++listing->result.notesLeftOut;
        return;
    }
    notes.push_back({note, stage});
}

// A note of a kind already given for the same line (a piece of a cut line
// holds a zero byte, as the pieces before it did) tells nothing new.
void Add(Listing* listing, Stage stage, const Note& note) {
    const std::vector<StagedNote>& notes = listing->notes;
    if (!notes.empty() && notes.back().note.kind == note.kind && notes.back().note.line == note.line) return;
    Keep(listing, stage, note);
}

// A note that may come again and again: `place` counts the lines (or the
// records) where it may be given, so that the same note at the next place
// continues the run open for its kind instead of taking room of its own.
// Extending a run takes no room, so a run goes on past the bound.
void AddRepeatable(Listing* listing, Stage stage, const Note& note, std::uint64_t place) {
    OpenRun& run = listing->runs[static_cast<std::size_t>(note.kind)];
    if (run.place != 0 && run.place == place) return;
    if (run.place != 0 && run.place + 1 == place && SaysTheSame(run.note, note)) {
        run.place = place;
        if (run.index == kLeftOut) return;
        Note& open = listing->notes[run.index].note;
        open.lastLine = note.line;
        ++open.count;
        if (open.limit != note.limit) open.limit = 0;
        return;
    }
    const std::size_t before = listing->notes.size();
    Keep(listing, stage, note);
    run = OpenRun{place, listing->notes.size() > before ? before : kLeftOut, note};
}

// The pieces of one physical line make its shape; once it has ended, it is
// judged whole.
void TakeInShape(Listing* listing, const TracedLine& line, const TracedLine* next) {
    AddToShape(&listing->shape, line.text);
    const bool followed = next != nullptr && !next->text.empty();
    if (next != nullptr && IsRestOf(*next, line)) return;
    if (!listing->otherFormNoted && LooksLikeOtherForm(listing->shape)) {
        listing->otherFormNoted = true;
        Add(listing, Stage::kForm, {NoteKind::kOtherForm, line.lineNumber});
    }
    // A blank last line is an odd line out, noted as never examined.
    if (listing->shape.visible == 0 && followed) {
        AddRepeatable(listing, Stage::kForm, {NoteKind::kBlankLine, line.lineNumber},
                      static_cast<std::uint64_t>(line.lineNumber));
    }
    listing->shape = {};
}

// The walk reads head line, entry line, head line, ... so the reader's
// lines alternate, a head line at every even index. A line is noted once
// the one after it has been read, or the text has ended.
void NoteLine(Listing* listing, std::uint64_t index) {
    const RecordStream& stream = listing->stream;
    const TracedLine& line = LineAt(stream, index);
    // Every other line of a UTF-16 file would have a zero byte to tell of.
    if (line.text.empty() || StartsWithUtf16Mark(stream)) return;
    const TracedLine* next = index + 1 < stream.linesRead ? &LineAt(stream, index + 1) : nullptr;
    const bool isHead = index % 2 == 0;
    const bool endsWithLineFeed = line.text.back() == '\n';
    const bool cut = next != nullptr && IsRestOf(*next, line);
    // Told once, on the line's first piece.
    if (cut && (index == 0 || !IsRestOf(line, LineAt(stream, index - 1)))) {
        Note note{NoteKind::kLongLine, line.lineNumber};
        note.limit = isHead ? kLongestHeadLine : kLongestEntryLine;
        AddRepeatable(listing, Stage::kLine, note, static_cast<std::uint64_t>(line.lineNumber));
    }
    if (line.text.find('\0') != std::string::npos) {
        AddRepeatable(listing, Stage::kLine, {NoteKind::kZeroByte, line.lineNumber},
                      static_cast<std::uint64_t>(line.lineNumber));
    }
    // Text mode turns CR LF into LF: a CR left in the text with more of the
    // line after it ends no line, for the launcher.
    const std::size_t carriageReturn = line.text.find('\r');
    if (!listing->carriageReturnsNoted && carriageReturn != std::string::npos &&
        carriageReturn + 1 < line.text.size() && line.text[carriageReturn + 1] != '\n') {
        listing->carriageReturnsNoted = true;
        Add(listing, Stage::kLine, {NoteKind::kCarriageReturns, line.lineNumber});
    }
    if (!isHead && !endsWithLineFeed && !cut && FindEntryFields(line.text.c_str()).firstSemicolon >= 0) {
        Add(listing, Stage::kLine, {NoteKind::kNoLineEnd, line.lineNumber});
    }
    if (isHead && next != nullptr && next->text.empty()) {
        Add(listing, Stage::kLine, {NoteKind::kNeverExamined, line.lineNumber});
    }
    TakeInShape(listing, line, next);
}

void NoteReadLines(Listing* listing, bool ended) {
    const std::uint64_t noted = ended ? listing->stream.linesRead : listing->stream.linesRead - 1;
    for (; listing->linesNoted < noted; ++listing->linesNoted) NoteLine(listing, listing->linesNoted);
}

// A line of blanks, tabs and its line end only.
bool IsBlank(const TracedLine& line) {
    return !line.text.empty() && line.text.back() == '\n' &&
           line.text.find_first_not_of(" \t\r\n") == std::string::npos;
}

// Hands the open run of empty records to the sink; false when it stops.
bool HandOverRun(Listing* listing) {
    if (!listing->run) return true;
    const bool goOn = listing->sink.take(listing->sink.context, *listing->run);
    listing->run.reset();
    return goOn;
}

// Hands `listed` to the sink, or holds it as the start or the next record
// of a run of identical empty records; false when the sink stops.
bool HandOver(Listing* listing, const TracedLine& head, const TracedLine& entry, ListedRecord listed) {
    const bool empty = !listed.record.isLaunchersRecord && IsBlank(head) && IsBlank(entry);
    if (empty && listing->run && listing->runHead == head.text && listing->runEntry == entry.text) {
        listing->run->lastLine = listed.record.entryLine;
        ++listing->run->count;
        return true;
    }
    if (!HandOverRun(listing)) return false;
    if (!empty) return listing->sink.take(listing->sink.context, listed);
    listing->run = std::move(listed);
    listing->runHead = head.text;
    listing->runEntry = entry.text;
    return true;
}

// False when the sink stops the listing.
bool TakeRecord(Listing* listing, const RawRecord& raw) {
    RecordListing& result = listing->result;
    const TracedLine& head = RecentLine(listing->stream, 1);
    const TracedLine& entry = RecentLine(listing->stream, 0);
    const bool launchers = !result.launchersRecord && MatchesRequest(raw, listing->launcher);
    ++result.records;
    // Without a sink, a key is tried only until the first secret is found.
    const bool secret =
        (listing->sink.take != nullptr || result.firstSecretLine == 0) && IsSecretKeyOf(&listing->secretKeys, raw.key);
    if (result.firstSecretLine == 0 && secret) {
        result.firstSecretLine = raw.headLineNumber;
        result.firstSecretKey = raw.key;
    }
    std::string value;
    const bool deciphered = listing->sink.take != nullptr || launchers;
    if (deciphered) value = DecipherRecordValue(raw.value);
    // An entry line whose reading ends before a line end (none, or a zero
    // byte before it) has a note of its own: the value field is what stands
    // before that end, never the line feed after it.
    const bool endsWithLineFeed = EndsWithLineFeed(entry) && entry.text.find('\0') == std::string::npos;
    const ValueProblem problem =
        endsWithLineFeed ? ValueFieldProblem(raw.value, deciphered ? &value : nullptr) : ValueProblem::kNone;
    if (problem != ValueProblem::kNone) {
        Note note{NoteKind::kValueField, raw.entryLineNumber};
        note.value = problem;
        note.length = ProblemLength(raw.value, problem);
        AddRepeatable(listing, Stage::kValue, note, result.records);
    }
    if (launchers) {
        result.launchersRecord = ListedRecord{FileRecordOf(raw, true), value};
        result.variantProgram = VariantProgramFor(value);
        listing->launchersRecordShifted = LooksShifted(head.text, entry.text);
    }
    return listing->sink.take == nullptr ||
           HandOver(listing, head, entry, ListedRecord{FileRecordOf(raw, launchers, secret), std::move(value)});
}

void NoteEndOfFileMark(Listing* listing) {
    RecordStream& stream = listing->stream;
    if (stream.endOfFileMark == kNoEndOfFileMark) return;
    // The reader has handed out every line feed before the mark.
    Note note{NoteKind::kEndOfFileMark, stream.reader.lineFeeds + 1};
    note.offset = stream.endOfFileMark;
    note.bytesAfter = ReadToTheEnd(&stream) - stream.endOfFileMark - 1;
    Add(listing, Stage::kMark, note);
}

// Whether the launcher's record gives a program it can start.
void NoteLaunchersRecord(Listing* listing) {
    RecordListing& result = listing->result;
    if (!result.launchersRecord) {
        Add(listing, Stage::kFile, {NoteKind::kNoLaunchersRecord, 0});
        result.usable = false;
        return;
    }
    const FileRecord& record = result.launchersRecord->record;
    if (listing->launchersRecordShifted) {
        Note note{NoteKind::kShiftedRecord, record.headLine};
        note.entryLine = record.entryLine;
        Add(listing, Stage::kShift, note);
    }
    const NameProblem name = ProgramNameProblem(result.launchersRecord->value);
    if (name != NameProblem::kNone) {
        Note note{NoteKind::kProgramName, record.entryLine};
        note.name = name;
        Add(listing, Stage::kName, note);
    }
    const ValueProblem value = ValueFieldProblem(record.hexValue, &result.launchersRecord->value);
    // The verdict is this system's launcher's; Windows' view stays a note.
    result.usable =
        !StopsTheLauncherHere(name) && (value == ValueProblem::kNone || value == ValueProblem::kIgnoredTail);
}

}  // namespace

RecordListing ListRecords(ByteSource file, RecordSink sink) {
    Listing listing;
    listing.sink = sink;
    StartRecordStream(&listing.stream, file);
    RawRecord record;
    for (;;) {
        const bool read = StreamNextRecord(&listing.stream, &record);
        NoteReadLines(&listing, !read);
        if (!read) break;
        if (!TakeRecord(&listing, record)) {
            listing.result.stopped = true;
            return listing.result;
        }
    }
    if (!HandOverRun(&listing)) {
        listing.result.stopped = true;
        return listing.result;
    }
    listing.walked = true;
    if (StartsWithUtf16Mark(listing.stream)) Add(&listing, Stage::kLine, {NoteKind::kUtf16, 1});
    NoteEndOfFileMark(&listing);
    NoteLaunchersRecord(&listing);
    std::stable_sort(listing.notes.begin(), listing.notes.end(), [](const StagedNote& a, const StagedNote& b) {
        return a.note.line != b.note.line ? a.note.line < b.note.line : a.stage < b.stage;
    });
    for (const StagedNote& staged : listing.notes) listing.result.notes.push_back(staged.note);
    listing.result.readFailed = listing.stream.readFailed;
    return listing.result;
}

std::optional<Note> ValueNote(const FileRecord& record, const std::string& value, const std::string& entryLine) {
    // The launcher's reading of the line ends at its zero byte, before any
    // line end: the fields are what stands before it.
    if (entryLine.find('\0') != std::string::npos) return Note{NoteKind::kZeroByte, record.entryLine};
    // A value read as empty: its entry line has no line end where the
    // launcher reads (a field of no characters reads as its line feed).
    if (record.hexValue.empty()) return Note{NoteKind::kNoLineEnd, record.entryLine};
    Note note{NoteKind::kValueField, record.entryLine};
    note.value = ValueFieldProblem(record.hexValue, &value);
    note.length = ProblemLength(record.hexValue, note.value);
    if (note.value != ValueProblem::kNone) return note;
    note.kind = NoteKind::kProgramName;
    note.name = record.isLaunchersRecord ? ProgramNameProblem(value) : NameProblem::kNone;
    if (note.name != NameProblem::kNone) return note;
    return std::nullopt;
}
