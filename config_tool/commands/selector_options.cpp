#include "selector_options.h"

#include "shell_quoting.h"
#include "tool_status.h"

namespace {

bool FileBytesOf(const std::optional<std::string>& text, const char* option, std::optional<std::string>* bytes,
                 std::ostream& err, int* status) {
    if (!text) return true;
    std::string converted;
    if (!TextToFileBytes(*text, &converted)) {
        *status = FailWithUsage(
            err, std::string(option) + " " + QuoteText(*text) + " holds a character the file's code page lacks");
        return false;
    }
    *bytes = converted;
    return true;
}

}  // namespace

bool SelectorOf(const CommandArguments& arguments, RecordSelector* selector, std::ostream& err, int* status) {
    selector->number = arguments.number;
    selector->lookup = arguments.lookup;
    return FileBytesOf(arguments.section, "--section", &selector->section, err, status) &&
           FileBytesOf(arguments.key, "--key", &selector->key, err, status);
}
