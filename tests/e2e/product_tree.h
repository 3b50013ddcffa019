#pragma once

// A temporary product tree for running the real launcher (and vestropa-config
// beside it):
//
//   root/Files/kalverion.ini    the default configuration file
//   root/work/run/              the current working directory, which holds
//                               the variant programs

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "config/hex_value.h"
#include "tests/support/json_outputs.h"
#include "tests/support/run_process.h"
#include "tests/support/temp_tree.h"
#include "tests/support/variant_report.h"

namespace fs = std::filesystem;

#ifdef _WIN32
constexpr char kLineEnd[] = "\r\n";
constexpr char kDefaultConfigArgument[] = "..\\..\\Files\\kalverion.ini";
#else
constexpr char kLineEnd[] = "\n";
constexpr char kDefaultConfigArgument[] = "../../Files/kalverion.ini";
#endif

const std::string kWrongCount = std::string("Falsche Anzahl Parameter") + kLineEnd + kLineEnd;
const std::string kConfigMissing = "KALVERION.INI-Datei nicht gefunden";
const std::string kNotStarted = std::string("Programm konnte nicht ausgefuehrt werden ") + kLineEnd;

// A record file as the product writes it: a few records the launcher's
// request does not match (section set, other key, number not 0), then the
// database system.
inline std::string RecordFile(const std::string& dbSystem) {
    // one record to a line
    // clang-format off
    return ";GENERAL;\n1;LANGUAGE;" + EncipherHexValue("DE") + "\n" +
           ";GENERAL;\n2;INSTALL_DIR;" + EncipherHexValue("C:\\VESTROPA") + "\n" +
           ";DATABASE;\n3;DB_SYSTEM;" + EncipherHexValue(dbSystem) + "\n" +
           ";DATABASE;\n4;DB_NAME;" + EncipherHexValue("KALV") + "\n";
    // clang-format on
}

class Launcher : public ::testing::Test {
protected:
    void SetUp() override { fs::create_directories(run_); }

    // Puts the sample variant program into `directory` under `name`.
    fs::path InstallVariant(const std::string& name, const fs::path& directory) const {
        fs::path target = directory / name;
        fs::create_directories(target.parent_path());
        fs::copy_file(VESTROPA_VARIANT_PROGRAM, target, fs::copy_options::overwrite_existing);
        return target;
    }
    fs::path InstallVariant(const std::string& name) const { return InstallVariant(name, run_); }

    fs::path WriteDefaultConfig(const std::string& dbSystem) const {
        return tree_.Write("Files/kalverion.ini", RecordFile(dbSystem));
    }

    // Runs the launcher in the working directory with `arguments` after its
    // name. "vestropa-config explain" runs first on the same tree and must
    // predict the launcher's status; its JSON, kept, shows every situation
    // of the launcher's tests to the schema's check.
    ProcessResult Launch(const std::vector<std::string>& arguments, std::vector<std::string> environment = {},
                         const std::string& launcher = VESTROPA_LAUNCHER) const {
        const ProcessResult prediction = RunTool("explain", arguments, {"--json"});
        std::vector<std::string> argv = {launcher};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        ++launches_;
        environment.push_back("VESTROPA_VARIANT_REPORT=" + Report().string());
        ProcessResult result = RunProcess(launcher, argv, run_.string(), environment);
        EXPECT_EQ(prediction.status, result.status) << "explain predicted:\n" << prediction.output;
        return result;
    }

    // Runs vestropa-config in the working directory: `command`, `options`,
    // and after "--" the `operands`. Its JSON output is kept for the check
    // against the schema.
    ProcessResult RunTool(const std::string& command, const std::vector<std::string>& operands,
                          const std::vector<std::string>& options = {}) const {
        std::vector<std::string> argv = {VESTROPA_CONFIG_TOOL, command};
        argv.insert(argv.end(), options.begin(), options.end());
        argv.push_back("--");
        argv.insert(argv.end(), operands.begin(), operands.end());
        ProcessResult result = RunProcess(VESTROPA_CONFIG_TOOL, argv, run_.string());
        const std::string json = JsonCommandOf({argv.begin() + 1, argv.end()});
        if (!json.empty()) KeepJsonOutput(json, result.output);
        return result;
    }

    // The report of the latest launch. Each launch has a name of its own: on
    // Windows a removed file keeps its name while another process still
    // holds a handle to it.
    fs::path Report() const { return tree_ / ("report-" + std::to_string(launches_) + ".txt"); }

    // The started program's report, once it has written it (the launcher
    // does not wait for its child, so the report may come after it ends).
    // The report is renamed into place whole, but on Windows the handle
    // that renamed it denies reading until the program closes it: a report
    // is never empty, so an empty read means "not yet".
    std::optional<VariantReport> AwaitReport() const {
        std::string text;
        for (int i = 0; i < 3000 && text.empty(); ++i) {
            if (fs::exists(Report())) text = ReadFileBytes(Report());
            if (text.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (text.empty()) return std::nullopt;
        return ParseVariantReport(text);
    }

    // A running program's file cannot be removed on Windows, and the variant
    // program may still be ending after its report.
    static void RemoveProgram(const fs::path& program) {
        std::error_code error;
        for (int i = 0; i < 3000 && !fs::remove(program, error) && error; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    static bool SameFile(const std::string& reported, const fs::path& expected) {
        std::error_code error;
        return fs::equivalent(fs::path(reported), expected, error);
    }

    static bool HoldsOpen(const VariantReport& report, const fs::path& file) {
        for (const auto& open : report.openFiles) {
            if (SameFile(open, file)) return true;
        }
        return false;
    }

    TempTree tree_;
    fs::path run_ = tree_ / "work/run";
    mutable int launches_ = 0;
};
