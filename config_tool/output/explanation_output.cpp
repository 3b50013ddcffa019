/*
 * Renders a LaunchExplanation, the step-by-step account of what the launcher would do with given
 * arguments, either as text for people or as one JSON object. ExplanationText and ExplanationJson
 * walk the same steps in the same order: the arguments, the configuration file step, the record
 * and variant program step, then the status. The helpers in the unnamed namespace each turn one
 * step into text or JSON, and the text and JSON paths share the choice between ReadAnywayText and
 * FileProblemText. Where the launcher's record is masked, both paths hide the value and what is
 * derived from it unless showSecrets.
 */
#include "config_tool/output/explanation_output.h"

#include <utility>

#include "config_tool/output/display_text.h"
#include "config_tool/output/json_writer.h"
#include "config_tool/output/messages.h"
#include "config_tool/output/note_output.h"
#include "config_tool/output/program_output.h"
#include "config_tool/output/record_output.h"
#include "config_tool/output/shell_quoting.h"
#include "config_tool/output/tool_names.h"

namespace {

// Joins the quoted texts with single blanks and no trailing blank; an empty vector gives an empty
// string.
std::string QuoteList(const std::vector<std::string>& texts) {
    std::string list;
    for (const std::string& text : texts) {
        if (!list.empty()) list += ' ';
        list += QuoteText(text);
    }
    return list;
}

// A configuration file the tool does not read but the launcher does.
std::string ReadAnywayText(SpecialFile special) {
    // The two endings shared by the cases below: pipes wait for a writer, devices give what they
    // give.
    const char* const wait = ": the launcher would open it and wait until a program writes to it, then read that";
    const char* const device = ": the launcher would read what the device gives";
    switch (special) {
        case SpecialFile::kFifo: return std::string("is a FIFO or pipe, not a file") + wait;
        case SpecialFile::kCharacterDevice: return std::string("is a character device, not a file") + device;
        case SpecialFile::kBlockDevice: return std::string("is a block device, not a file") + device;
        case SpecialFile::kWindowsDevice:
            return std::string("is a device (such as CON, NUL or COM1), not a disk file") + device;
        case SpecialFile::kWindowsPipe: return std::string("is a pipe, not a disk file") + wait;
        case SpecialFile::kWindowsOther: return "is not a disk file: the launcher would read it all the same";
        case SpecialFile::kKernelFile:
            return "is a file the kernel makes as it is read (/proc, /sys or the like), not a stored file: the "
                   "launcher would read what the kernel gives, and may wait for it";
        // These three kinds, and any value the switch does not list, fall through to the generic
        // sentence after the switch.
        case SpecialFile::kOtherType:
        case SpecialFile::kSocket:
        case SpecialFile::kNone: break;
    }
    return "is not a regular file: the launcher would read it all the same";
}

std::string ConfigFileText(const ConfigFileStep& step) {
    // The first line shows the path both as given and as absolute; the second begins the verdict
    // on argument 2, which each case below finishes with its reason.
    std::string text = "configuration file: " + QuoteText(step.path) + " (" + QuoteText(step.absolutePath) +
                       ")\n  argument 2 " + QuoteText(step.argument);
    switch (step.verdict) {
        case ConfigFileNameVerdict::kConfigFileName:
            text += " is kept: its file name is kalverion.ini in some letter case\n";
            break;
        case ConfigFileNameVerdict::kStemDiffers:
            text += " is replaced by the default: its file name stem " + QuoteText(step.stem) +
                    " is not kalverion in any letter case\n";
            break;
        case ConfigFileNameVerdict::kExtensionDiffers:
            text += " is replaced by the default: its extension " + QuoteText(step.extension) +
                    " is not .ini in any letter case\n";
            break;
    }
    // A file that opens gets its notes and returns here, so every line after this handles only a
    // file that did not open; on that path `step.problem` is taken to be set.
    if (step.opens) {
        text += "  it opens\n";
        for (const Note& note : step.notes) text += "  note: " + NoteText(note) + "\n";
        return text;
    }
    const FileProblem& problem = *step.problem;
    // When the launcher reads the file anyway (a pipe, a device or a kernel file), the text says
    // what the launcher would do rather than why the tool refused it.
    return text + "  it " + (step.launcherReadsAnyway ? ReadAnywayText(problem.special) : FileProblemText(problem)) +
           "\n";
}

std::string RecordText(const std::optional<RecordStep>& record) {
    const std::string request = LookupRequestText(LauncherRequest());
    // With no matching record the database system is empty, and the line says so.
    if (!record) return "record: none matches " + request + ", so the database system is empty\n";
    std::string because;
    // Names the matched fields in the fixed order section, key, number, joined by ", "; for
    // example a record matching on section and number gives "taken for its section, number".
    for (const auto& [matches, name] :
         {std::pair{record->sectionMatches, "section"}, std::pair{record->keyMatches, "key"},
          std::pair{record->numberMatches, "number"}}) {
        if (!matches) continue;
        if (!because.empty()) because += ", ";
        because += name;
    }
    // The call on `record->record` takes the record itself, so it resolves to a different overload
    // from this function.
    return "record: " + RecordText(record->record) + "\n  taken for its " + because +
           ": the launcher takes the first record with " + request + "\n";
}

// The launcher's record is a secret: its value, the program named after it
// and every path or reason that would name that program are left out.
std::string MaskedVariantProgramText(const VariantProgramStep& step) {
    std::string text = RecordText(step.record) + "database system: " + kSecretMask +
                       ", variant program: " + kSecretMask + " (a secret: " + OptionText(ToolOption::kShowSecrets) +
                       " shows them)\n";
    // The checks run in the same order as in VariantProgramText, and each failing one ends the
    // text. The arguments are shown only when the program exists and can be started, because only
    // then does the launcher start it.
    if (!step.namesFileInCurrentDirectory) return text + "  it names no file in the current directory\n";
    if (!step.exists) return text + "  it does not exist in the current directory\n";
    if (step.startUntold) {
        return text + "  it exists, but whether the system can start it cannot be told\n";
    }
    if (!step.startable) return text + "  it exists but the system cannot start it\n";
    return text +
           "  it exists and can be started\nvariant program's arguments: the launcher's argument 0 as its caller gave "
           "it, "
           "then " +
           QuoteList(step.arguments) + "\n";
}

std::string VariantProgramText(const VariantProgramStep& step, bool showSecrets) {
    // Masking depends on the record, so a step with no record is never masked here.
    if (step.record && Masked(step.record->record, showSecrets)) return MaskedVariantProgramText(step);
    std::string text = RecordText(step.record) + "database system: " + QuoteFileText(step.value);
    // The value is mapped when it differs from the database system name; otherwise it is used
    // unchanged.
    text += step.value == step.dbSystemName ? " (used as it is)\n"
                                            : ", mapped to " + QuoteFileText(step.dbSystemName) + "\n";
    text += "variant program: " + QuoteFileText(step.programName);
    // A program name that cannot name a file in the current directory stops the explanation here:
    // no path is looked up and nothing is started.
    if (!step.namesFileInCurrentDirectory) {
        return text +
               "\n  names no file in the current directory (it holds \"\\\", \"/\", \":\" or a control "
               "character): nothing is started\n";
    }
    text += ", looked for as " + QuoteText(step.path) + " (" + QuoteText(step.absolutePath) + ")\n";
    const ProgramJudgement& program = step.program;
    if (!step.exists) {
        // A missing file whose judgement names a problem other than kMissing reports that problem
        // instead of the plain "does not exist".
        if (program.problem != ProgramProblem::kMissing) return text + "  " + ProgramProblemText(program) + "\n";
        text += "  it does not exist in the current directory";
        // Lists the files whose names differ only in letter case, since the lookup here is
        // case-sensitive.
        for (const std::string& other : step.namesInOtherCase) {
            text += "; " + QuoteText(other) + " exists beside it (file names are case-sensitive here)";
        }
        return text + "\n";
    }
    if (step.startUntold) {
        return text +
               "  it exists, but whether the system can start it cannot be told: " + ProgramProblemText(program) + "\n";
    }
    if (!step.startable)
        return text + "  it exists but the system cannot start it: " + ProgramProblemText(program) + "\n";
    text += "  it exists and can be started";
    // The GUI note appears only for a program that can be started.
    if (program.subsystem == kPeSubsystemGui)
        text += "; it is a GUI program (Windows GUI subsystem), not a console program";
    text += "\nvariant program's arguments: the launcher's argument 0 as its caller gave it, then " +
            QuoteList(step.arguments) + "\n";
    // Argument 0 is the launcher's own and is unknown here, so only the part of the command line
    // after it is quoted; the rule for quoting argument 0 is described instead.
    return text +
           "variant program's command line on Windows: the launcher's argument 0 (in double quotes if it holds a blank "
           "or tab), a "
           "blank, then " +
           QuoteText(step.windowsCommandLineAfterProgram) + "\n";
}

std::string FileProblemJson(const FileProblem& problem, bool readAnyway) {
    std::string json = "{";
    AppendJsonMember(&json, "kind", JsonString(OpenProblemName(problem.open)));
    AppendJsonMember(&json, "fileType",
                     problem.special == SpecialFile::kNone ? "null" : JsonString(SpecialFileName(problem.special)));
    AppendJsonMember(&json, "systemMessage",
                     problem.systemMessage.empty() ? "null" : JsonString(problem.systemMessage));
    AppendJsonMember(&json, "launcherReadsIt", JsonBool(readAnyway));
    // The "text" member makes the same choice as the text output: what the launcher would read, or
    // why the file did not open.
    AppendJsonMember(&json, "text",
                     JsonString(readAnyway ? ReadAnywayText(problem.special) : FileProblemText(problem)));
    return json + "}";
}

std::string ConfigFileJson(const ConfigFileStep& step) {
    std::string json = "{";
    AppendJsonMember(&json, "argument", JsonString(step.argument));
    AppendJsonMember(&json, "stem", JsonString(step.stem));
    AppendJsonMember(&json, "extension", JsonString(step.extension));
    AppendJsonMember(&json, "kept", JsonBool(step.verdict == ConfigFileNameVerdict::kConfigFileName));
    // "replacedFor" is null exactly when the name was kept, so it always agrees with "kept".
    AppendJsonMember(&json, "replacedFor",
                     step.verdict == ConfigFileNameVerdict::kStemDiffers        ? "\"stem\""
                     : step.verdict == ConfigFileNameVerdict::kExtensionDiffers ? "\"extension\""
                                                                                : "null");
    AppendJsonMember(&json, "path", JsonString(step.path));
    AppendJsonMember(&json, "absolutePath", JsonString(step.absolutePath));
    AppendJsonMember(&json, "opens", JsonBool(step.opens));
    // "problem" is null for a file that opens, matching ConfigFileText's early return on that
    // path.
    AppendJsonMember(&json, "problem",
                     step.problem ? FileProblemJson(*step.problem, step.launcherReadsAnyway) : "null");
    AppendJsonMember(&json, "notes", GivenAndFileNotesJson(step.notes));
    return json + "}";
}

std::string MatchedByJson(const RecordStep& record) {
    std::string matched = "[";
    // Elements come in the fixed order section, key, number; no match gives "[]".
    if (record.sectionMatches) AppendJsonElement(&matched, "\"section\"");
    if (record.keyMatches) AppendJsonElement(&matched, "\"key\"");
    if (record.numberMatches) AppendJsonElement(&matched, "\"number\"");
    return matched + "]";
}

void AppendVariantProgramJson(std::string* json, const VariantProgramStep& step, bool showSecrets) {
    // A secret's value, and every name and path made of it, are null.
    const bool masked = step.record && Masked(step.record->record, showSecrets);
    // Only string and name members go through `shown`; booleans such as
    // namesFileInCurrentDirectory and exists stay visible even for a secret.
    const auto shown = [&](const std::string& value) { return masked ? std::string("null") : value; };
    AppendJsonMember(json, "record", step.record ? RecordJson(step.record->record, step.value, showSecrets) : "null");
    AppendJsonMember(json, "matchedBy", step.record ? MatchedByJson(*step.record) : "null");
    std::string system = "{";
    AppendJsonMember(&system, "value", shown(JsonFileText(step.value)));
    AppendJsonMember(&system, "name", shown(JsonFileText(step.dbSystemName)));
    AppendJsonMember(&system, "mapped", shown(JsonBool(step.value != step.dbSystemName)));
    AppendJsonMember(json, "databaseSystem", system + "}");
    std::string program = "{";
    AppendJsonMember(&program, "name", shown(JsonFileText(step.programName)));
    AppendJsonMember(&program, "namesFileInCurrentDirectory", JsonBool(step.namesFileInCurrentDirectory));
    // Both paths are null for a name that cannot name a file, whether or not the step is masked.
    AppendJsonMember(&program, "path", step.namesFileInCurrentDirectory ? shown(JsonString(step.path)) : "null");
    AppendJsonMember(&program, "absolutePath",
                     step.namesFileInCurrentDirectory ? shown(JsonString(step.absolutePath)) : "null");
    AppendJsonMember(&program, "exists", JsonBool(step.exists));
    // startable is null rather than false when the system could not tell, so scripts can tell
    // "cannot" from "unknown".
    AppendJsonMember(&program, "startable", step.startUntold ? "null" : JsonBool(step.startable));
    // A problem is reported only for an unmasked step with a real file name, because a program
    // problem's text can name the program.
    const bool problem = !masked && step.namesFileInCurrentDirectory && step.program.problem != ProgramProblem::kNone;
    AppendJsonMember(&program, "problem", problem ? ProgramProblemJson(step.program) : "null");
    AppendJsonMember(&program, "namesInOtherCase", shown(JsonStrings(step.namesInOtherCase)));
    // The subsystem is named only for a startable program with a known GUI or console subsystem;
    // every other case is null.
    AppendJsonMember(&program, "subsystem",
                     step.startable && step.program.subsystem == kPeSubsystemGui       ? "\"gui\""
                     : step.startable && step.program.subsystem == kPeSubsystemConsole ? "\"console\""
                                                                                       : "null");
    // Argument 0 is the launcher's own, as its caller gave it: unknown here.
    std::string arguments = "[null";
    for (const std::string& argument : step.arguments) {
        arguments += ',';
        arguments += JsonString(argument);
    }
    AppendJsonMember(&program, "arguments", arguments + "]");
    AppendJsonMember(&program, "windowsCommandLineAfterProgram", JsonString(step.windowsCommandLineAfterProgram));
    AppendJsonMember(json, "variantProgram", program + "}");
}

}  // namespace

std::string ExplanationText(const LaunchExplanation& explanation, bool showSecrets) {
    // The count excludes argument 0, the program name: for example three arguments in all give "2
    // arguments after the program name".
    const std::size_t given = explanation.arguments.size() - 1;
    // Appended a piece at a time: GCC 12 for 32-bit x86 sees an overlap
    // that is not there in one chain of + (-Wrestrict).
    std::string text = "launcher arguments: " + QuoteList(explanation.arguments) + "\n";
    text.append(std::to_string(given))
        .append(given == 1 ? " argument" : " arguments")
        .append(" after the program name: ");
    if (explanation.enoughArguments) {
        text.append("enough\n");
    } else {
        text.append("at least ").append(std::to_string(kLeastArguments)).append(" are needed\n");
    }
    // Each step is present only if the launcher's run reached it, so the text stops after the last
    // step that was reached.
    if (explanation.configFile) text += ConfigFileText(*explanation.configFile);
    if (explanation.variantProgram) text += VariantProgramText(*explanation.variantProgram, showSecrets);
    // Any untold status ends the text with its reason and no number. Only kTold reaches the line
    // that reads `status`, which must then be set.
    switch (explanation.untold) {
        case UntoldStatus::kTold: break;
        case UntoldStatus::kFileReadAnyway:
            return text + "status: cannot be told: it depends on what the launcher reads from the configuration file\n";
        case UntoldStatus::kSystemNotAsked:
            return text +
                   "status: cannot be told: the system could not be asked whether it runs programs of this kind\n";
        case UntoldStatus::kProgramUnreadable:
            return text +
                   "status: cannot be told: the system judges the variant program by bytes this user cannot read\n";
    }
    text += "status: " + std::to_string(*explanation.status);
    // An empty message means the launcher starts the variant program and ends at once; otherwise
    // the status follows the message it prints.
    return text + (explanation.message.empty() ? ", the variant program is started and the launcher ends at once\n"
                                               : ", after the message " + QuoteText(explanation.message) + "\n");
}

std::string ExplanationJson(const LaunchExplanation& explanation, bool showSecrets) {
    std::string json = "{";
    AppendJsonMember(&json, "arguments", JsonStrings(explanation.arguments));
    AppendJsonMember(&json, "enoughArguments", JsonBool(explanation.enoughArguments));
    AppendJsonMember(&json, "configFile", explanation.configFile ? ConfigFileJson(*explanation.configFile) : "null");
    // Without a variant program step, the four members it would add are written as null, so the
    // object has the same members on every path.
    if (explanation.variantProgram) {
        AppendVariantProgramJson(&json, *explanation.variantProgram, showSecrets);
    } else {
        for (const char* name : {"record", "matchedBy", "databaseSystem", "variantProgram"}) {
            AppendJsonMember(&json, name, "null");
        }
    }
    AppendJsonMember(&json, "status", explanation.status ? std::to_string(*explanation.status) : "null");
    AppendJsonMember(&json, "message", JsonString(explanation.message));
    // Unlike the helpers' objects, the whole explanation ends with a newline, ready to be written
    // as one line of output.
    return json + "}\n";
}
