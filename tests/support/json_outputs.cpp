/*
 * Keeps each --json output a test produces as its own file, under a per-process directory in the
 * root that VESTROPA_JSON_OUTPUTS names, and tells from a command line whether that run wrote
 * JSON.
 */
#include "tests/support/json_outputs.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// A directory of this process's own among the outputs: test processes run
// side by side, and the first to create a name owns it.
fs::path ProcessDirectory(const fs::path& root) {
    // Chosen once per process, so later calls reuse it whatever root they pass; numbers are tried
    // from 0 up, and create_directory returns false when another process already made that name.
    static const fs::path owned = [&root] {
        fs::create_directories(root);
        for (int number = 0;; ++number) {
            fs::path candidate = root / ("process-" + std::to_string(number));
            if (fs::create_directory(candidate)) return candidate;
        }
    }();
    return owned;
}

// The running test's name, as a part of a file name.
std::string TestName() {
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    // Outside any test the name is "outside-tests"; every character but letters, digits and '_'
    // becomes '_', so suite "Set" with test "Works/1" gives "Set_Works_1".
    std::string name = test == nullptr ? "outside-tests" : std::string(test->test_suite_name()) + "." + test->name();
    for (char& c : name) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
        if (!plain) c = '_';
    }
    return name;
}

}  // namespace

void KeepJsonOutput(std::string_view shape, std::string_view json) {
    const char* root = std::getenv("VESTROPA_JSON_OUTPUTS");
    if (root == nullptr || *root == '\0') return;
    // Counts across the whole process, keeping names apart, e.g. "show.3.Set_Works_1.json" for the
    // third output.
    static int kept = 0;
    const fs::path file =
        ProcessDirectory(root) / (std::string(shape) + "." + std::to_string(++kept) + "." + TestName() + ".json");
    std::ofstream out(file, std::ios::binary);
    out.write(json.data(), static_cast<std::streamsize>(json.size()));
    out.close();
    EXPECT_TRUE(out) << "the JSON output could not be kept in " << file;
}

std::string JsonCommandOf(const std::vector<std::string>& arguments) {
    if (arguments.empty()) return "";
    const std::string& command = arguments[0];
    if (command != "explain" && command != "show" && command != "check" && command != "get" && command != "set" &&
        command != "add" && command != "remove") {
        return "";
    }
    bool json = false;
    // Options are scanned up to "--"; a help option before it means no JSON, even after --json.
    // For explain the first argument not starting with "--" ends the scan, so
    // {"explain","--json","prog"} gives "explain" but {"explain","prog","--json"} gives "".
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--") break;
        if (argument == "-h" || argument == "--help" || argument == "-?" || argument == "/?") return "";
        if (argument == "--json") {
            json = true;
        } else if (command == "explain" && argument.rfind("--", 0) != 0) {
            break;  // explain's options come first; the launcher's arguments follow
        }
    }
    return json ? command : "";
}
