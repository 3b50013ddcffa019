/*
 * Writes the tool's messages to an error stream, each line starting with the tool's name and,
 * where one is given, the file. Other functions turn open, read, selection and output problems
 * into sentences, and into Failure values that pair a short kind name with the text.
 * WriteJsonFailure writes a Failure as the JSON error object. The Name functions map enums to
 * fixed camel-case words for JSON, and the Text functions build the clauses shown to people.
 */
#include "config_tool/output/messages.h"

#include <cstring>
#include <vector>

#include "config_tool/output/display_text.h"
#include "config_tool/output/json_writer.h"
#include "config_tool/output/shell_quoting.h"
#include "config_tool/output/text_pieces.h"
#include "config_tool/output/tool_names.h"
#include "platform/console/platform_conventions.h"
#include "platform/text/system_message.h"

namespace {

std::string FieldsText(const RecordSelector& selector, const char* joiner) {
    std::vector<std::string> parts;
    // Only the fields the selector has are listed, in the order section, key, number, head line.
    if (selector.section) parts.push_back("section " + QuoteFileText(*selector.section));
    if (selector.key) parts.push_back("key " + QuoteFileText(*selector.key));
    if (selector.number) parts.push_back("number " + std::to_string(*selector.number));
    if (selector.headLine) parts.push_back("its head line on line " + std::to_string(*selector.headLine));
    std::string text;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        // The joiner goes before the last part and commas before the others: three fields read
        // "section A, key B and number 3".
        if (i > 0) text += i + 1 == parts.size() ? joiner : ", ";
        text += parts[i];
    }
    return text;
}

}  // namespace

void WriteFileError(std::ostream& err, const std::string& file, const std::string& reason) {
    err << kToolName << ": " << file << ": " << reason << "\n";
}

void WriteWarning(std::ostream& err, const std::string& file, const std::string& text) {
    // An empty file name leaves out the file part, so the line reads tool: warning: text.
    err << kToolName << ": " << (file.empty() ? "" : file + ": ") << "warning: " << text << "\n";
}

void WriteError(std::ostream& err, const std::string& reason) { err << kToolName << ": " << reason << "\n"; }

void WriteWrongUsage(std::ostream& err, const std::string& reason) {
    // Nothing after the command on Windows: pasted whole, the line runs it.
    if (kPlatformConventions == CommandLineConventions::kWindows) {
        err << kToolName << ": " << reason << "\nTry: " << kToolName << " " << OptionName(ToolOption::kHelp) << "\n";
    } else {
        // Outside Windows, the suggested command is quoted in a sentence that ends with a full
        // stop.
        err << kToolName << ": " << reason << "\nTry '" << kToolName << " " << OptionName(ToolOption::kHelp) << "'.\n";
    }
}

std::string NotRegularFileText(SpecialFile special) {
    switch (special) {
        case SpecialFile::kFifo:
            return "is not a regular file: it is a FIFO or pipe (reading it would wait for a program to write to it)";
        case SpecialFile::kCharacterDevice: return "is not a regular file: it is a character device";
        case SpecialFile::kBlockDevice: return "is not a regular file: it is a block device";
        case SpecialFile::kSocket: return "is not a regular file: it is a socket";
        case SpecialFile::kKernelFile:
            return "is not a stored file: the kernel makes it as it is read (a file of /proc, /sys or the like), and "
                   "reading it may wait for ever or take away what it reads";
        case SpecialFile::kWindowsDevice: return "is not a disk file: it is a device (such as CON, NUL or COM1)";
        case SpecialFile::kWindowsPipe:
            return "is not a disk file: it is a pipe (reading it would wait for a program to write to it)";
        case SpecialFile::kWindowsOther: return "is not a disk file";
        case SpecialFile::kOtherType:
        // Both cases, and any value outside the enum, fall through to the plain text after the
        // switch.
        case SpecialFile::kNone: break;
    }
    return "is not a regular file";
}

void WriteOutputFailure(std::ostream& err, int error) {
    err << kToolName << ": standard output cannot be written";
    // An error of zero adds no system message, and the line ends at "written".
    if (error != 0) {
        err << ": " << SystemMessageInSentence(std::strerror(error));
    }
    err << "\n";
}

// Writes {"error":{"kind","file","fileType","systemMessage","text"},"status":N}. A missing file, a
// kNone file type or an empty system message each becomes null.
void WriteJsonFailure(std::ostream& out, const std::optional<std::string>& file, const Failure& failure, int status) {
    std::string error = "{";
    AppendJsonMember(&error, "kind", JsonString(failure.kind));
    AppendJsonMember(&error, "file", file ? JsonString(*file) : "null");
    AppendJsonMember(&error, "fileType",
                     failure.fileType == SpecialFile::kNone ? "null" : JsonString(SpecialFileName(failure.fileType)));
    AppendJsonMember(&error, "systemMessage",
                     failure.systemMessage.empty() ? "null" : JsonString(failure.systemMessage));
    AppendJsonMember(&error, "text", JsonString(failure.text));
    std::string json = "{";
    // The inner object is closed here, because AppendJsonMember takes its value as finished JSON.
    AppendJsonMember(&json, "error", error + "}");
    AppendJsonMember(&json, "status", std::to_string(status));
    out << json << "}\n";
}

std::string LackingCharacterText(char32_t code) {
    // Appended piece by piece: "[" + text + "]" draws a false -Wrestrict
    // from GCC 12 at -O3.
    std::string text = "[";
    text += CodePointText(code);
    text += ']';
    return text;
}

void WriteOutputRefusal(std::ostream& err, char32_t character, unsigned codePage) {
    err << kToolName << ": code page " << codePage << " has no " << CodePointText(character)
        << ": the output ends before the line that holds it (" << OptionName(ToolOption::kUtf8)
        << " writes UTF-8 instead)\n";
}

std::string FileProblemText(const FileProblem& problem) {
    switch (problem.open) {
        case OpenProblem::kMissing: {
            std::string reason = "cannot be opened: no such file";
            // Each name that differs only in letter case adds its own clause.
            for (const std::string& other : problem.namesInOtherCase) {
                reason += "; " + QuoteText(other) + " exists beside it (file names are case-sensitive here)";
            }
            return reason;
        }
        case OpenProblem::kNoPermission:
            return "cannot be opened: permission denied (this user may not read it or reach its directory)";
        case OpenProblem::kIsDirectory: return "cannot be opened: it is a directory, not a file";
        case OpenProblem::kInUse: return "cannot be opened: another program holds it open without sharing it";
        case OpenProblem::kNotRegularFile: return NotRegularFileText(problem.special);
        case OpenProblem::kOther:
            return problem.systemMessage.empty() ? "cannot be opened" : "cannot be opened: " + problem.systemMessage;
        // No open problem means the file did open, so the failure was in reading it. It falls to
        // the read-error text after the switch.
        case OpenProblem::kNone: break;
    }
    return "cannot be read (a read error)";
}

Failure FileProblemFailure(const FileProblem& problem) {
    // The kind comes from OpenProblemName, so kNone pairs "readError" with the read-error text.
    return {OpenProblemName(problem.open), FileProblemText(problem), problem.systemMessage, problem.special};
}

// "directory" and "notRegularFile" are the names explain's judgement of the
// variant program gives the same kinds of file.
const char* OpenProblemName(OpenProblem problem) {
    switch (problem) {
        // kNone is named readError to match FileProblemText, where no open problem means a read
        // failed.
        case OpenProblem::kNone: return "readError";
        case OpenProblem::kMissing: return "missing";
        case OpenProblem::kNoPermission: return "noPermission";
        case OpenProblem::kIsDirectory: return "directory";
        case OpenProblem::kInUse: return "inUse";
        case OpenProblem::kNotRegularFile: return "notRegularFile";
        // kOther, and any value outside the enum, becomes "other".
        case OpenProblem::kOther: break;
    }
    return "other";
}

const char* SpecialFileName(SpecialFile special) {
    switch (special) {
        case SpecialFile::kNone: return "none";
        case SpecialFile::kFifo: return "fifo";
        case SpecialFile::kCharacterDevice: return "characterDevice";
        case SpecialFile::kBlockDevice: return "blockDevice";
        case SpecialFile::kSocket: return "socket";
        case SpecialFile::kKernelFile: return "kernelFile";
        // The Windows device and pipe kinds get plain names, while kWindowsOther shares "other"
        // with kOtherType.
        case SpecialFile::kWindowsDevice: return "device";
        case SpecialFile::kWindowsPipe: return "pipe";
        case SpecialFile::kWindowsOther:
        case SpecialFile::kOtherType: break;
    }
    return "other";
}

std::string LookupRequestText(const LookupRequest& request) {
    return "section " + QuoteFileText(request.section) + ", key " + QuoteFileText(request.key) + " or number " +
           std::to_string(request.number);
}

std::string SelectorText(const RecordSelector& selector) {
    // Without a lookup, the selector's own fields are listed and joined with " and ".
    if (!UsesLookup(selector)) return "the record with " + FieldsText(selector, " and ");
    // A selector with no fields of its own falls back on the launcher's request, and the prefix
    // says so.
    return std::string(HasFields(selector) ? "" : "the launcher's request, ") +
           LookupRequestText(LookupRequestOf(selector));
}

std::string SelectionMissText(const RecordSelector& selector, const Selection& selection) {
    // A lookup miss names the whole request, while a field selection lists only its fields.
    std::string reason = UsesLookup(selector) ? "no record matches " + SelectorText(selector)
                                              : "no record with " + FieldsText(selector, " and ");
    // hiddenByShift is a record whose lines look like a pair. The launcher pairs them differently
    // because of the line in hidingShift, which is either blank or longer than the launcher reads.
    if (selection.hiddenByShift) {
        const FileRecord& hidden = *selection.hiddenByShift;
        const PairingShift& shift = selection.hidingShift;
        reason += " as the launcher reads the file: the lines " + std::to_string(hidden.headLine) + "," +
                  std::to_string(hidden.entryLine) + " look like one, but line " + std::to_string(shift.line) +
                  (shift.kind == PairingShift::kBlankLine
                       ? " is blank, yet counts as a line of a record"
                       : " is longer than the launcher reads, and its rest counts as a line") +
                  ", so they pair with the lines beside them; mend the file so that the lines pair as they look";
    }
    // Lookup misses end here: the letter-case hints are given only for fields the user chose.
    if (UsesLookup(selector)) return reason;
    // Walks the two optional other-case matches with their labels; each one found adds a clause.
    for (const auto& [other, field] :
         {std::pair{&selection.sectionInOtherCase, "section "}, std::pair{&selection.keyInOtherCase, "key "}}) {
        if (*other) {
            reason += "; " + std::string(field) + QuoteFileText(**other) +
                      " exists (texts are compared byte for byte, letter case included)";
        }
    }
    return reason;
}

Failure SelectionMissFailure(const RecordSelector& selector, const Selection& selection) {
    // Only the kind and text are given; the other Failure members take their defaults.
    return {"noRecord", SelectionMissText(selector, selection)};
}
