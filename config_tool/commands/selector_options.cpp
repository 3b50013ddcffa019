/*
 * Builds the record selector from parsed options: the number, line and lookup are copied as given,
 * and the section and key texts are converted to the file's bytes.
 */
#include "config_tool/commands/selector_options.h"

#include "config_tool/cli/tool_status.h"
#include "config_tool/output/tool_names.h"

namespace {

// An option that was not given leaves `bytes` untouched and succeeds. A text the file's bytes
// cannot hold is reported as wrong usage naming the option.
bool FileBytesOf(const CommandArguments& arguments, const std::optional<std::string>& text, ToolOption option,
                 std::optional<std::string>* bytes, std::ostream& out, std::ostream& err, int* status) {
    if (!text) return true;
    std::string converted;
    if (!TextToFileBytes(*text, &converted)) {
        *status = FailWithUsage(arguments, out, err, {UsageProblemKind::kNotInCodePage, OptionText(option), *text});
        return false;
    }
    *bytes = converted;
    return true;
}

}  // namespace

bool SelectorOf(const CommandArguments& arguments, RecordSelector* selector, std::ostream& out, std::ostream& err,
                int* status) {
    selector->number = arguments.number;
    if (arguments.line) selector->headLine = *arguments.line;
    selector->lookup = arguments.lookup;
    // The key is converted only if the section converted, so at most one usage error is reported.
    return FileBytesOf(arguments, arguments.section, ToolOption::kSection, &selector->section, out, err, status) &&
           FileBytesOf(arguments, arguments.key, ToolOption::kKey, &selector->key, out, err, status);
}
