#include "explanation_output.h"

#include <utility>

#include "display_text.h"
#include "json_writer.h"
#include "messages.h"
#include "record_output.h"
#include "shell_quoting.h"

namespace {

std::string QuoteList(const std::vector<std::string>& texts) {
    std::string list;
    for (const std::string& text : texts) {
        if (!list.empty()) list += ' ';
        list += QuoteText(text);
    }
    return list;
}

std::string ConfigFileText(const ConfigFileStep& step) {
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
    return text + (step.opens ? "  it opens\n" : "  it cannot be opened (missing, a directory, or not readable)\n");
}

std::string RecordText(const std::optional<RecordStep>& record) {
    const std::string request = LookupRequestText(LauncherRequest());
    if (!record) return "record: none matches " + request + ", so the database system is empty\n";
    std::string because;
    for (const auto& [matches, name] :
         {std::pair{record->sectionMatches, "section"}, std::pair{record->keyMatches, "key"},
          std::pair{record->numberMatches, "number"}}) {
        if (!matches) continue;
        if (!because.empty()) because += ", ";
        because += name;
    }
    return "record: " + RecordText(record->record) + "\n  taken for its " + because +
           ": the launcher takes the first record with " + request + "\n";
}

std::string VariantProgramText(const VariantProgramStep& step) {
    std::string text = RecordText(step.record) + "database system: " + QuoteFileText(step.value);
    text += step.value == step.dbSystemName ? " (used as it is)\n"
                                            : ", mapped to " + QuoteFileText(step.dbSystemName) + "\n";
    text += "variant program: " + QuoteFileText(step.programName);
    if (!step.namesFileInCurrentDirectory) {
        return text +
               "\n  names no file in the current directory (it holds \"\\\", \"/\", \":\" or a control "
               "character): nothing is started\n";
    }
    text += ", looked for as " + QuoteText(step.path) + " (" + QuoteText(step.absolutePath) + ")\n";
    if (!step.exists) return text + "  it does not exist in the current directory\n";
    if (!step.startable) {
        return text +
               "  it exists but the system cannot start it: no executable program file (a program image for this "
               "machine, or a script whose #! line names an interpreter)\n";
    }
    text += "  it exists and can be started\nchild arguments: " + QuoteList(step.arguments) + "\n";
    return text + "child command line on Windows: " + QuoteText(step.windowsCommandLine) + "\n";
}

std::string ConfigFileJson(const ConfigFileStep& step) {
    std::string json = "{";
    AppendJsonMember(&json, "argument", JsonString(step.argument));
    AppendJsonMember(&json, "stem", JsonString(step.stem));
    AppendJsonMember(&json, "extension", JsonString(step.extension));
    AppendJsonMember(&json, "kept", JsonBool(step.verdict == ConfigFileNameVerdict::kConfigFileName));
    AppendJsonMember(&json, "replacedFor",
                     step.verdict == ConfigFileNameVerdict::kStemDiffers        ? "\"stem\""
                     : step.verdict == ConfigFileNameVerdict::kExtensionDiffers ? "\"extension\""
                                                                                : "null");
    AppendJsonMember(&json, "path", JsonString(step.path));
    AppendJsonMember(&json, "absolutePath", JsonString(step.absolutePath));
    AppendJsonMember(&json, "opens", JsonBool(step.opens));
    return json + "}";
}

std::string RecordJson(const RecordStep& record) {
    std::string json = "{";
    AppendRecordJson(&json, record.record);
    std::string matched = "[";
    if (record.sectionMatches) AppendJsonElement(&matched, "\"section\"");
    if (record.keyMatches) AppendJsonElement(&matched, "\"key\"");
    if (record.numberMatches) AppendJsonElement(&matched, "\"number\"");
    AppendJsonMember(&json, "matchedBy", matched + "]");
    return json + "}";
}

void AppendVariantProgramJson(std::string* json, const VariantProgramStep& step) {
    AppendJsonMember(json, "record", step.record ? RecordJson(*step.record) : "null");
    std::string system = "{";
    AppendJsonMember(&system, "value", JsonFileText(step.value));
    AppendJsonMember(&system, "name", JsonFileText(step.dbSystemName));
    AppendJsonMember(&system, "mapped", JsonBool(step.value != step.dbSystemName));
    AppendJsonMember(json, "databaseSystem", system + "}");
    std::string program = "{";
    AppendJsonMember(&program, "name", JsonFileText(step.programName));
    AppendJsonMember(&program, "namesFileInCurrentDirectory", JsonBool(step.namesFileInCurrentDirectory));
    AppendJsonMember(&program, "path", step.namesFileInCurrentDirectory ? JsonString(step.path) : "null");
    AppendJsonMember(&program, "absolutePath",
                     step.namesFileInCurrentDirectory ? JsonString(step.absolutePath) : "null");
    AppendJsonMember(&program, "exists", JsonBool(step.exists));
    AppendJsonMember(&program, "startable", JsonBool(step.startable));
    AppendJsonMember(json, "variantProgram", program + "}");
    AppendJsonMember(json, "childArguments", JsonStrings(step.arguments));
    AppendJsonMember(json, "windowsCommandLine", JsonString(step.windowsCommandLine));
}

}  // namespace

std::string ExplanationText(const LaunchExplanation& explanation) {
    const std::size_t given = explanation.arguments.size() - 1;
    std::string text = "launcher arguments: " + QuoteList(explanation.arguments) + "\n" + std::to_string(given) +
                       (given == 1 ? " argument" : " arguments") + " after the program name: " +
                       (explanation.enoughArguments ? "enough" : "at least 3 are needed") + "\n";
    if (explanation.configFile) text += ConfigFileText(*explanation.configFile);
    if (explanation.variantProgram) text += VariantProgramText(*explanation.variantProgram);
    text += "status: " + std::to_string(explanation.status);
    return text + (explanation.message.empty() ? ", the variant program is started and the launcher ends at once\n"
                                               : ", after the message " + QuoteText(explanation.message) + "\n");
}

std::string ExplanationJson(const LaunchExplanation& explanation) {
    std::string json = "{";
    AppendJsonMember(&json, "arguments", JsonStrings(explanation.arguments));
    AppendJsonMember(&json, "enoughArguments", JsonBool(explanation.enoughArguments));
    AppendJsonMember(&json, "configFile", explanation.configFile ? ConfigFileJson(*explanation.configFile) : "null");
    if (explanation.variantProgram) {
        AppendVariantProgramJson(&json, *explanation.variantProgram);
    } else {
        for (const char* name :
             {"record", "databaseSystem", "variantProgram", "childArguments", "windowsCommandLine"}) {
            AppendJsonMember(&json, name, "null");
        }
    }
    AppendJsonMember(&json, "status", std::to_string(explanation.status));
    AppendJsonMember(&json, "message", JsonString(explanation.message));
    return json + "}\n";
}
