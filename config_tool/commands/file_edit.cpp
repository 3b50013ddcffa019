/*
 * Adapts the edit's file reader to the model's byte-range interface, turns parsed arguments into
 * edit options, and ends an editing command once its report is written.
 */
#include "config_tool/commands/file_edit.h"

#include <cerrno>

#include "config_tool/cli/tool_status.h"
#include "config_tool/output/edit_way_output.h"
#include "config_tool/output/lock_output.h"
#include "config_tool/output/messages.h"
#include "config_tool/output/record_change_output.h"

namespace {

long ReadThrough(void* context, std::uint64_t offset, unsigned char* buffer, std::size_t size) {
    const auto& file = *static_cast<const ConfigFileReader*>(context);
    return file(offset, reinterpret_cast<char*>(buffer), size);
}

}  // namespace

ByteRanges RangesOf(const ConfigFileReader& file) {
    // The const_cast only fits the void* context, and ReadThrough treats the reader as const
    // again. The ranges hold the reader's address, so they must not outlive `file`.
    return ByteRanges{ReadThrough, const_cast<ConfigFileReader*>(&file)};
}

ConfigEditOptions EditOptionsOf(const CommandArguments& parsed, const std::string& file, ToolCommand command,
                                std::ostream& err) {
    ConfigEditOptions options;
    options.dryRun = parsed.dryRun;
    options.force = parsed.force;
    options.breakHardLinks = parsed.breakHardLinks;
    options.allowUnsafePath = parsed.allowUnsafePath;
    if (parsed.wait) options.wait = *parsed.wait;
    // Said at once: the edit may wait for seconds.
    options.onWait = [&err, file, command](const EditWait& wait) {
        WriteFileError(err, file, EditWaitText(wait, command));
        err.flush();
    };
    return options;
}

int FinishChange(const std::string& file, const ConfigEditResult& result, ToolCommand command, std::ostream& out,
                 std::ostream& err) {
    out.flush();
    if (out) return kToolDone;
    // errno is saved across the report on `err`, which may change it, so that RunConfigTool can
    // still name the error of the failed output write.
    const int error = errno;
    WriteUnreportedChange(err, file, result.way, command);
    out.setstate(std::ios::badbit);
    errno = error;
    return kToolFailed;
}
