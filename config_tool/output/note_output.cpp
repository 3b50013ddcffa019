/*
 * Turns the model's Notes on a config file into sentences and JSON objects. NoteText gives one
 * sentence per note kind, or a shared run wording through RunText when a note stands for more than
 * one line. NoteJson wraps that sentence with the kind's name and, for value-field, program-name
 * and secret-readable notes, a small problem object. Notes on what the tool was given live in one
 * process-wide list that AddGivenNote fills and ForgetGivenNotes empties. The JSON builders put
 * that list ahead of the file's own notes, followed by a note on unmapped code-page bytes when the
 * platform reports any.
 */
#include "config_tool/output/note_output.h"

#include <ostream>

#include "config/record_fields.h"
#include "config_tool/model/record_listing.h"
#include "config_tool/output/json_writer.h"
#include "config_tool/output/shell_quoting.h"
#include "config_tool/output/text_pieces.h"
#include "platform/console/file_text.h"

namespace {

// Used both for single-line notes and as the fallback text when a note's kind matches no case
// below.
std::string LineName(long line) { return "line " + std::to_string(line); }

// "0644"
std::string ModeText(std::uint32_t mode) {
    std::string text;
    for (int shift = 9; shift >= 0; shift -= 3) text += static_cast<char>('0' + ((mode >> shift) & 07));
    return text;
}

// "user 1001 ('admin2')", "group 1002"
std::string AccountText(const char* what, std::int64_t id, const std::string& name) {
    // An empty name leaves only the kind and the number, as in "group 1002"; a name is quoted with
    // QuoteText in parentheses.
    return std::string(what) + " " + std::to_string(id) + (name.empty() ? "" : " (" + QuoteText(name) + ")");
}

// Who beyond the owner and the group may read the file, and how to stop it.
std::string ReaderText(const FileExposure& exposure, std::string* remedy) {
    constexpr char kOwnerAndGroup[] = "let no one but its owner and group read it";
    // Sets `*remedy` for every kind that exposes the file and returns the matching clause; for
    // kNone it returns "" and leaves `remedy` as it was, so callers must pass a writable string.
    switch (exposure.kind) {
        case ReadExposure::kNone: break;
        case ReadExposure::kOthers:
            *remedy = std::string(kOwnerAndGroup) + " (chmod o-r)";
            return "every user may read the file (mode " + ModeText(exposure.mode) + ")";
        case ReadExposure::kNamedUser:
            *remedy = std::string(kOwnerAndGroup) + " (setfacl -x u:" + std::to_string(exposure.id) + ")";
            return AccountText("user", exposure.id, exposure.name) +
                   " may read the file by an entry of its access control list";
        case ReadExposure::kNamedGroup:
            *remedy = std::string(kOwnerAndGroup) + " (setfacl -x g:" + std::to_string(exposure.id) + ")";
            return AccountText("group", exposure.id, exposure.name) +
                   " may read the file by an entry of its access control list";
        case ReadExposure::kEveryone:
        case ReadExposure::kUsers:
        case ReadExposure::kAuthenticatedUsers: {
            // The three Windows groups share one remedy (removing the access entry) and differ
            // only in the group named.
            const char* group = exposure.kind == ReadExposure::kEveryone ? "Everyone"
                                : exposure.kind == ReadExposure::kUsers  ? "Users"
                                                                         : "Authenticated Users";
            *remedy = std::string("take that entry away (icacls, or the Security tab of the file's properties)");
            return std::string(group) + " may read the file by an access entry of its security settings";
        }
    }
    // Reached for kNone, and for any value outside the enumerators.
    return "";
}

std::string SecretReadableText(const Note& note) {
    // Starts empty so that the sentence's tail is exactly what ReaderText wrote for this exposure
    // kind.
    std::string remedy;
    const std::string reader = ReaderText(note.exposure, &remedy);
    // The clause naming the reader and its remedy come from one ReaderText call, so the chmod or
    // setfacl hint always matches the reader the sentence names.
    return LineName(note.line) + " starts a record that holds a secret (key " + QuoteText(note.key) + "), and " +
           reader +
           ": masking keeps values off screens and out of logs, nothing more; whoever may read the file can "
           "decipher them (the key is in every copy of the program), so only its permissions protect them: " +
           remedy;
}

}  // namespace

// Only kPartialBlock and kIgnoredTail use `length`; every other case ignores it, and kNone yields
// "".
std::string ValueProblemText(ValueProblem problem, std::uint64_t length) {
    switch (problem) {
        case ValueProblem::kNone: break;
        case ValueProblem::kEmpty:
            return "the value field is empty: the launcher reads the line feed after it as the value, which deciphers "
                   "to meaningless bytes";
        case ValueProblem::kNotHexadecimal:
            return "the value is not hexadecimal text (typed as plain text?): it is deciphered all the same, to "
                   "meaningless bytes";
        case ValueProblem::kLowerCase:
            return "the value holds lower-case a to f, which are deciphered as other digits than A to F";
        case ValueProblem::kPartialBlock:
            // With `length` 20, this reads "the value is 20 characters long, no whole number of
            // 16-character blocks: ...".
            return "the value is " + std::to_string(length) +
                   " characters long, no whole number of 16-character blocks: the last block is completed with 0s";
        case ValueProblem::kControlCharacters:
            return "the value deciphers to text with control characters (a tab, a line feed or another byte below "
                   "0x20, or 0x7F)";
        case ValueProblem::kIgnoredTail:
            // Picks the singular for exactly one leftover character: a length of 1 gives "1
            // character", and 3 gives "3 characters".
            return "the value field ends in " + std::to_string(length) + (length == 1 ? " character" : " characters") +
                   " after its whole blocks that is no hexadecimal digit; the launcher reads the value all the same "
                   "(set of the value writes the field anew)";
    }
    return "";
}

// Uses the conventions of the system the tool runs on; NameProblemTextOn lets callers ask for
// another system's wording.
std::string NameProblemText(NameProblem problem) { return NameProblemTextOn(problem, kPlatformConventions); }

std::string NameProblemTextOn(NameProblem problem, CommandLineConventions conventions) {
    // Where the launcher of this system starts the program all the same,
    // the problem is Windows' view, said so.
    if (!StopsTheLauncherOn(problem, conventions)) {
        // Suffix that marks the Windows-only clauses as not stopping this system's launcher.
        const std::string here = "; here the launcher starts the program of that name as it stands";
        switch (problem) {
            case NameProblem::kNoWindowsName:
                return "the database system holds one of < > \" | ? *, which no Windows file name holds: on Windows "
                       "the launcher starts no program" +
                       here;
            case NameProblem::kBlankAtStart:
            case NameProblem::kBlankAtEnd:
            case NameProblem::kBlanksAtBothEnds: {
                const std::string which = problem == NameProblem::kBlankAtStart ? "starts with a blank"
                                          : problem == NameProblem::kBlankAtEnd ? "ends with a blank"
                                                                                : "starts and ends with a blank";
                return "the database system " + which +
                       ", which the launcher keeps in the program's name: on Windows no variant program is named so" +
                       here;
            }
            // Problems outside the first switch, such as kEmpty and kNamesNoFile, get the general
            // wording below even on a system where they do not stop the launcher.
            default: break;
        }
    }
    // Reached when the problem stops this system's launcher, or when it has no Windows-qualified
    // wording above.
    switch (problem) {
        case NameProblem::kNone: break;
        case NameProblem::kEmpty: return "the database system is empty: the launcher looks for VESTROPA_.EXE";
        case NameProblem::kNamesNoFile:
            return "the database system holds \"\\\", \"/\", \":\" or a control byte, so it names no program in the "
                   "current directory: the launcher starts nothing";
        case NameProblem::kNoWindowsName:
            return "the database system holds one of < > \" | ? *, which no Windows file name holds";
        case NameProblem::kBlankAtStart:
            return "the database system starts with a blank, which the launcher keeps in the program's name "
                   "(VESTROPA_ NAME.EXE): no variant program is named so";
        case NameProblem::kBlankAtEnd:
            return "the database system ends with a blank, which the launcher keeps in the program's name "
                   "(VESTROPA_NAME .EXE): no variant program is named so";
        case NameProblem::kBlanksAtBothEnds:
            return "the database system starts and ends with a blank, which the launcher keeps in the program's name "
                   "(VESTROPA_ NAME .EXE): no variant program is named so";
    }
    return "";
}

// kNone, and any value outside the enumerators, give "".
std::string OuterBlanksText(OuterBlanks blanks) {
    switch (blanks) {
        case OuterBlanks::kAtStart: return "starts with a blank";
        case OuterBlanks::kAtEnd: return "ends with a blank";
        case OuterBlanks::kAtBothEnds: return "starts and ends with a blank";
        case OuterBlanks::kNone: break;
    }
    return "";
}

namespace {

// "lines 4 to 9 (6 lines)": a run's lines, and how many of them it is on
// (fewer than the range holds where it is on every other line).
std::string RunName(const Note& note, const char* lines) {
    return "lines " + std::to_string(note.line) + " to " + std::to_string(note.lastLine) + " (" +
           std::to_string(note.count) + " " + lines + ")";
}

// The same note on many lines, said once.
std::string RunText(const Note& note) {
    // Only blank, long, zero-byte and value-field runs have their own run wording; any other kind
    // in a run gets just the range from RunName.
    switch (note.kind) {
        case NoteKind::kBlankLine:
            return RunName(note, "lines") +
                   " are blank, yet each counts as a line of a record: each shifts the pairing of the lines after it "
                   "by one line";
        case NoteKind::kLongLine: {
            const std::string head = std::to_string(kLongestHeadLine) + " characters read for a head line";
            const std::string entry = std::to_string(kLongestEntryLine);
            // A limit of 0 marks a run that mixes head and entry lines, so both limits are named;
            // otherwise the limit tells which kind of line the run is on.
            const std::string read = note.limit == 0                  ? head + " or the " + entry + " for an entry line"
                                     : note.limit == kLongestHeadLine ? head
                                                                      : entry + " characters read for an entry line";
            return RunName(note, "lines") + " are longer than the " + read +
                   ": the rest of each is read as the next line, which shifts the pairing of the lines after it";
        }
        case NoteKind::kZeroByte:
            return RunName(note, "lines") + " each hold a zero byte: the launcher's reading of each ends there";
        case NoteKind::kValueField:
            return RunName(note, "entry lines") + ", each: " + ValueProblemText(note.value, note.length);
        default: break;
    }
    return RunName(note, "lines");
}

}  // namespace

std::string NoteText(const Note& note) {
    // Any note with count 0 or 1 takes the single-line wording below.
    if (note.count > 1) return RunText(note);
    const std::string line = LineName(note.line);
    switch (note.kind) {
        case NoteKind::kUtf16:
            return line +
                   " starts with a UTF-16 byte-order mark: the file is UTF-16, but the launcher reads bytes of the "
                   "ANSI code page, one character a byte; save it as ANSI text";
        case NoteKind::kOtherForm:
            return line +
                   " is in the [section] or key=value form: the launcher reads records of two lines, \";SECTION;\" "
                   "and \"NUMBER;KEY;ENCIPHERED VALUE\"";
        case NoteKind::kCarriageReturns:
            return line +
                   " holds a carriage return (CR) with more of the line after it: the launcher ends lines at line "
                   "feeds (LF, or CR LF) only, so lines that end in CR alone read as one; save the file with CR LF "
                   "line ends";
        case NoteKind::kBlankLine:
            return line +
                   " is blank, yet counts as a line of a record: the lines after it pair one line later than they "
                   "look";
        case NoteKind::kLongLine:
            // Any limit other than kLongestHeadLine is worded as an entry line, while the number
            // printed is the note's own limit.
            return line + " is longer than the " + std::to_string(note.limit) + " characters read for " +
                   (note.limit == kLongestHeadLine ? "a head line" : "an entry line") +
                   ": the rest is read as the next line, which shifts the pairing of the lines after it";
        case NoteKind::kZeroByte: return line + " holds a zero byte: the launcher's reading of it ends there";
        case NoteKind::kNoLineEnd: return line + " has no line end: the value of its record reads as empty";
        case NoteKind::kNeverExamined: return line + " is never examined: no entry line follows it";
        case NoteKind::kEndOfFileMark:
            // Takes the byte's offset and the count of bytes after it from the note, not from the
            // line.
            return line + " holds a byte 0x1A (at offset " + std::to_string(note.offset) +
                   "), which ends the text: the " + std::to_string(note.bytesAfter) + " bytes after it are never read";
        case NoteKind::kValueField: return line + ": " + ValueProblemText(note.value, note.length);
        case NoteKind::kNoLaunchersRecord:
            // A whole-file note, so it names no line.
            return "no record is the launcher's (none has section \"\", key DB_SYSTEM or number 0): it would look "
                   "for VESTROPA_.EXE";
        case NoteKind::kShiftedRecord:
            // Names the record's two lines from note.line and note.entryLine, which need not be
            // adjacent when the pairing is shifted.
            return line + " starts the record the launcher takes, lines " + std::to_string(note.line) + "," +
                   std::to_string(note.entryLine) +
                   ", which pairs the lines otherwise than they look: a blank or extra line before them shifts the "
                   "pairing";
        case NoteKind::kProgramName: return line + ": " + NameProblemText(note.name);
        case NoteKind::kSecretReadable: return SecretReadableText(note);
        case NoteKind::kLeftoverTemporary:
            // Names the leftover file by its path rather than by a line.
            return QuoteText(note.path) +
                   " is a replacement that a set killed before it ended left beside the file, with the file's values "
                   "in it (secrets too): the next set on the file removes it";
    }
    // Reached only for a kind value outside the enumerators.
    return LineName(note.line);
}

std::string NotesText(const std::vector<Note>& notes) {
    std::string text;
    // Each note gets its own "note: " prefix and its own line end; an empty vector yields "".
    for (const Note& note : notes) text += "note: " + NoteText(note) + "\n";
    return text;
}

// kProgramName, the one case that breaks out, shares the return after the switch with any
// out-of-range value.
const char* NoteKindName(NoteKind kind) {
    switch (kind) {
        case NoteKind::kUtf16: return "utf16";
        case NoteKind::kOtherForm: return "otherForm";
        case NoteKind::kCarriageReturns: return "carriageReturns";
        case NoteKind::kBlankLine: return "blankLine";
        case NoteKind::kLongLine: return "longLine";
        case NoteKind::kZeroByte: return "zeroByte";
        case NoteKind::kNoLineEnd: return "noLineEnd";
        case NoteKind::kNeverExamined: return "neverExamined";
        case NoteKind::kEndOfFileMark: return "endOfFileMark";
        case NoteKind::kValueField: return "valueField";
        case NoteKind::kNoLaunchersRecord: return "noLaunchersRecord";
        // The one name of a record whose lines pair otherwise than they
        // look, in notes and in set's refusal alike.
        case NoteKind::kShiftedRecord: return "shiftedPairing";
        case NoteKind::kSecretReadable: return "secretReadable";
        case NoteKind::kLeftoverTemporary: return "leftoverTemporary";
        case NoteKind::kProgramName: break;
    }
    return "programName";
}

// kIgnoredTail, the one case that breaks out, shares the final return with any value outside the
// enumerators.
const char* ValueProblemName(ValueProblem problem) {
    switch (problem) {
        case ValueProblem::kNone: return "none";
        case ValueProblem::kEmpty: return "empty";
        case ValueProblem::kNotHexadecimal: return "notHexadecimal";
        case ValueProblem::kLowerCase: return "lowerCase";
        case ValueProblem::kPartialBlock: return "partialBlock";
        case ValueProblem::kControlCharacters: return "controlCharacters";
        case ValueProblem::kIgnoredTail: break;
    }
    return "ignoredTail";
}

// kBlanksAtBothEnds, the one case that breaks out, shares the final return with any value outside
// the enumerators.
const char* NameProblemName(NameProblem problem) {
    switch (problem) {
        case NameProblem::kNone: return "none";
        case NameProblem::kEmpty: return "empty";
        case NameProblem::kNamesNoFile: return "namesNoFile";
        case NameProblem::kNoWindowsName: return "noWindowsName";
        case NameProblem::kBlankAtStart: return "blankAtStart";
        case NameProblem::kBlankAtEnd: return "blankAtEnd";
        case NameProblem::kBlanksAtBothEnds: break;
    }
    return "blanksAtBothEnds";
}

std::string NoteJson(std::string_view kind, long line, const char* problem, const std::string& text) {
    // A note on one line: it starts and ends there, and stands for one line.
    return NoteJson(kind, line, line, 1, problem, text);
}

std::string NoteJson(std::string_view kind, long line, long lastLine, std::uint64_t count, const char* problem,
                     const std::string& text) {
    std::string json = "{";
    AppendJsonMember(&json, "kind", JsonString(kind));
    AppendJsonMember(&json, "line", line > 0 ? std::to_string(line) : "null");
    AppendJsonMember(&json, "lastLine", lastLine > 0 ? std::to_string(lastLine) : "null");
    AppendJsonMember(&json, "count", std::to_string(count));
    // With no problem name the member is JSON null; otherwise it is an object with a single "kind"
    // member.
    std::string what = "null";
    if (problem != nullptr) {
        what = "{";
        AppendJsonMember(&what, "kind", JsonString(problem));
        what += "}";
    }
    AppendJsonMember(&json, "problem", what);
    AppendJsonMember(&json, "text", JsonString(text));
    return json + "}";
}

const char* ReadExposureName(ReadExposure kind) {
    switch (kind) {
        case ReadExposure::kNone: return "none";
        case ReadExposure::kOthers: return "others";
        case ReadExposure::kNamedUser: return "namedUser";
        case ReadExposure::kNamedGroup: return "namedGroup";
        case ReadExposure::kEveryone: return "everyone";
        case ReadExposure::kUsers: return "users";
        case ReadExposure::kAuthenticatedUsers: break;
    }
    return "authenticatedUsers";
}

std::string NoteJson(const Note& note) {
    // Only these three kinds carry a problem name; every other kind passes nullptr, which NoteJson
    // writes as null.
    const char* problem = note.kind == NoteKind::kValueField       ? ValueProblemName(note.value)
                          : note.kind == NoteKind::kProgramName    ? NameProblemName(note.name)
                          : note.kind == NoteKind::kSecretReadable ? ReadExposureName(note.exposure.kind)
                                                                   : nullptr;
    return NoteJson(NoteKindName(note.kind), note.line, note.count > 1 ? note.lastLine : note.line, note.count, problem,
                    NoteText(note));
}

std::string NotesLeftOutText(std::uint64_t count) {
    // A count of zero gives "", so callers can append the result without checking the count first.
    if (count == 0) return "";
    return "note: " + std::to_string(count) + " more " + (count == 1 ? "note" : "notes") +
           " on later lines not shown (the first " + std::to_string(kMostLineNotes) + " on lines are)\n";
}

namespace {

// A function-local static: built on first use and shared by every call in the process until
// ForgetGivenNotes clears it.
std::vector<std::string>& GivenNotes() {
    static std::vector<std::string> notes;
    return notes;
}

}  // namespace

// Duplicates are not merged, so a note added twice appears twice in the JSON.
void AddGivenNote(std::string noteJson) { GivenNotes().push_back(std::move(noteJson)); }

void ForgetGivenNotes() { GivenNotes().clear(); }

void AppendGivenNotesJson(std::string* notes) {
    for (const std::string& note : GivenNotes()) AppendJsonElement(notes, note);
    const std::string unmapped = UnmappedBytesText();
    if (!unmapped.empty()) AppendJsonElement(notes, NoteJson("unmappedBytes", 0, nullptr, unmapped));
}

std::string UnmappedBytesText() {
    // Gets from the platform the bytes that have had no character so far; none gives "", so
    // callers can test for emptiness.
    const std::string bytes = PlatformUnmappedFileBytes();
    if (bytes.empty()) return "";
    std::string listed;
    for (const char byte : bytes) {
        // The first byte gets "0x" and each later one ", 0x", so two bytes give "0xAB, 0xCD" in
        // AppendHexByte's digits.
        listed += listed.empty() ? "0x" : ", 0x";
        AppendHexByte(&listed, static_cast<unsigned char>(byte));
    }
    // Decides between singular and plural wording: exactly one byte reads "the byte ... shown as
    // the byte it is".
    const bool one = bytes.size() == 1;
    return std::string("the file's code page has no character for the ") + (one ? "byte " : "bytes ") + listed +
           (one ? ", shown as the byte it is" : ", shown as the bytes they are") +
           ", escaped as bytes of no text are (\\xNN; in JSON \\uDCNN)";
}

void WriteUnmappedBytesNote(std::ostream& out) {
    const std::string text = UnmappedBytesText();
    // Writes nothing when there is no such byte.
    if (!text.empty()) out << "note: " << text << "\n";
}

std::string GivenAndFileNotesJson(const std::vector<Note>& notes) {
    std::string json = "[";
    // Given notes and the unmapped-bytes note come first, then the file's own notes in their
    // order.
    AppendGivenNotesJson(&json);
    for (const Note& note : notes) AppendJsonElement(&json, NoteJson(note));
    return json + "]";
}

// Holds the file's notes only, without the given notes or the unmapped-bytes note.
std::string NotesJson(const std::vector<Note>& notes) {
    std::string json = "[";
    for (const Note& note : notes) AppendJsonElement(&json, NoteJson(note));
    return json + "]";
}
