#pragma once

// The names of vestropa-config's commands and options, each written once:
// the command line's table (cli/) takes them from here, and so do the
// sentences that name an option ("--force writes it").

#include <cstddef>
#include <string>
#include <string_view>

// In the order of the command table.
enum class ToolCommand { kExplain, kShow, kCheck, kGet, kSet, kAdd, kRemove, kEncipher, kDecipher };
inline constexpr std::size_t kToolCommandCount = 9;

enum class ToolOption {
    kSection,
    kKey,
    kNumber,
    kLine,
    kLookup,
    kDryRun,
    kForce,
    kAllowNoProgram,
    kBreakHardLinks,
    kAllowUnsafePath,
    kWait,
    kStdin,
    kAllowEmpty,
    kShowSecrets,
    kJson,
    kQuote,
    kUtf8,
    kCodePage,
    // The tool's own, before any command: no command's entry takes them.
    kHelp,
    kVersion,
    kComplete,  // hidden: answers bash completion (completion.h)
};

namespace tool_names {

inline constexpr std::string_view kCommands[kToolCommandCount] = {"explain", "show",   "check",    "get",     "set",
                                                                  "add",     "remove", "encipher", "decipher"};

inline constexpr std::string_view kOptions[] = {
    "--section",
    "--key",
    "--number",
    "--line",
    "--lookup",
    "--dry-run",
    "--force",
    "--allow-no-program",
    "--break-hard-links",
    "--allow-unsafe-path",
    "--wait",
    "--stdin",
    "--allow-empty",
    "--show-secrets",
    "--json",
    "--quote",
    "--utf8",
    "--code-page",
    "--help",
    "--version",
    "--complete",
};

static_assert(std::size(kOptions) == static_cast<std::size_t>(ToolOption::kComplete) + 1);

}  // namespace tool_names

// "set", "add", ...
constexpr std::string_view CommandName(ToolCommand command) {
    return tool_names::kCommands[static_cast<std::size_t>(command)];
}

// "--key", "--dry-run", ...
constexpr std::string_view OptionName(ToolOption option) {
    return tool_names::kOptions[static_cast<std::size_t>(option)];
}

// The same as a string, to join into a sentence.
inline std::string OptionText(ToolOption option) { return std::string(OptionName(option)); }
