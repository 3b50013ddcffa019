// How vestropa-config's text reaches pipes, files and cmd on Windows: in
// the code page a console program reading it expects (the console's output
// code page, or the ANSI code page where there is no console), so that cmd's
// for /f hands a value back to set unchanged; UTF-8 with --utf8 and --json;
// a character the code page lacks refused, never replaced; and the quoting
// cmd reads back. Windows builds only; under Wine they run again where the
// ANSI code page is 932 (tests/windows/code_page_locale.sh).

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "config_tool/output/shell_quoting.h"
#include "platform/text/wide_text_win32.h"
#include "tests/e2e/product_tree.h"
#include "tests/support/file_identity.h"
#include "tests/support/json_outputs.h"
#include "tests/support/wine_win32.h"

namespace {

struct Captured {
    int status;  // -1 when the program did not start
    std::string out;
    std::string err;
};

std::string ReadToEnd(HANDLE pipe) {
    std::string text;
    char buffer[4096];
    DWORD count = 0;
    while (ReadFile(pipe, buffer, sizeof buffer, &count, nullptr) && count > 0) text.append(buffer, count);
    return text;
}

// Runs `commandLine` (UTF-8, as CreateProcessW takes it) in `directory`, its
// standard output and standard error each into a pipe of its own. With
// `console` the program has a console of its own, without a window, whose
// output code page is the OEM code page, as any new console's; without, it
// has no console at all.
Captured RunCaptured(const std::string& commandLine, const fs::path& directory, bool console) {
    SECURITY_ATTRIBUTES inheritable = {sizeof inheritable, nullptr, TRUE};
    HANDLE outRead = nullptr, outWrite = nullptr, errRead = nullptr, errWrite = nullptr;
    if (!CreatePipe(&outRead, &outWrite, &inheritable, 0) || !CreatePipe(&errRead, &errWrite, &inheritable, 0)) {
        return {-1, "", ""};
    }
    SetHandleInformation(outRead, HANDLE_FLAG_INHERIT, 0);
    SetHandleInformation(errRead, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = outWrite;
    startup.hStdError = errWrite;
    std::wstring line;
    WidenText(commandLine.c_str(), &line);
    PROCESS_INFORMATION process;
    const bool started =
        CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, console ? CREATE_NO_WINDOW : DETACHED_PROCESS,
                       nullptr, directory.wstring().c_str(), &startup, &process) != 0;
    CloseHandle(outWrite);
    CloseHandle(errWrite);
    Captured result = {-1, "", ""};
    if (started) {
        std::thread errors([&] { result.err = ReadToEnd(errRead); });
        result.out = ReadToEnd(outRead);
        errors.join();
        WaitForSingleObject(process.hProcess, INFINITE);
        DWORD status = 0;
        if (GetExitCodeProcess(process.hProcess, &status)) result.status = static_cast<int>(status);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
    CloseHandle(outRead);
    CloseHandle(errRead);
    return result;
}

// The bytes of `text` (UTF-8) in code page `codePage`, which holds it.
std::string InCodePage(const std::string& text, unsigned codePage) {
    std::wstring wide;
    WidenText(text.c_str(), &wide);
    if (wide.empty()) return "";
    const int units = static_cast<int>(wide.size());
    const int size = WideCharToMultiByte(codePage, 0, wide.data(), units, nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(codePage, 0, wide.data(), units, bytes.data(), size, nullptr, nullptr);
    return bytes;
}

// True when code page `codePage` has every character of `text` (UTF-8),
// look-alikes not counted.
bool Holds(const std::string& text, unsigned codePage) {
    std::wstring wide;
    WidenText(text.c_str(), &wide);
    BOOL defaultUsed = FALSE;
    return WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, wide.data(), static_cast<int>(wide.size()), nullptr, 0,
                               nullptr, &defaultUsed) > 0 &&
           !defaultUsed;
}

// True when `bytes` are the Latin-1 of `text` (UTF-8): each character
// below U+0100, as one byte of its value.
bool AreItsLatin1(const std::string& bytes, const std::string& text) {
    std::wstring wide;
    WidenText(text.c_str(), &wide);
    std::string latin1;
    for (const wchar_t unit : wide) {
        if (unit > 0xFF) return false;
        latin1 += static_cast<char>(unit);
    }
    return latin1 == bytes;
}

// A value outside ASCII that this system's ANSI code page holds, and a
// character it lacks.
struct CodePageCase {
    std::string value;
    std::string lacking;
    const char* lackingName;
};

const CodePageCase* CaseOfThisSystem() {
    static const CodePageCase k1252 = {"Müller", "Ω", "U+03A9"};
    static const CodePageCase k932 = {"データ", "ü", "U+00FC"};
    if (GetACP() == 1252) return &k1252;
    if (GetACP() == 932) return &k932;
    return nullptr;
}

// The product's records, the database system and the database name given as
// the file's bytes.
std::string RecordsWith(const std::string& dbSystem, const std::string& dbName) {
    return ";GENERAL;\n1;LANGUAGE;" + EncipherHexValue("DE") + "\n;DATABASE;\n3;DB_SYSTEM;" +
           EncipherHexValue(dbSystem) + "\n;DATABASE;\n4;DB_NAME;" + EncipherHexValue(dbName) + "\n";
}

// vestropa-config.exe and kalverion.ini in the working directory, where cmd
// finds both by their names.
class WindowsText : public Launcher {
protected:
    void SetUp() override {
        Launcher::SetUp();
        case_ = CaseOfThisSystem();
        if (case_ == nullptr) GTEST_SKIP() << "written for code pages 1252 and 932; this system has " << GetACP();
        fs::copy_file(VESTROPA_CONFIG_TOOL, run_ / "vestropa-config.exe");
        ansiValue_ = InCodePage(case_->value, GetACP());
        tree_.Write("work/run/kalverion.ini", RecordsWith("ABC", ansiValue_));
    }

    // Its JSON output is kept for the check against the schema.
    Captured Tool(const std::string& arguments, bool console = false) const {
        std::string line = "\"";
        line += Utf8OfPath(run_ / "vestropa-config.exe");
        line += "\" ";
        Captured result = RunCaptured(line + arguments, run_, console);
        std::vector<std::string> words;  // the tests' arguments hold no quotes
        std::istringstream split(arguments);
        for (std::string word; split >> word;) words.push_back(word);
        const std::string json = JsonCommandOf(words);
        if (!json.empty()) KeepJsonOutput(json, result.out);
        return result;
    }

    // Runs `line` as typed at cmd's prompt (cmd /s /c takes what stands
    // between its outer quotes), cmd with a console of its own, whose
    // output code page a program writing to a pipe takes, and in which
    // Windows' cmd reads the output of a for /f command. Wine's cmd reads
    // that output byte by byte as Latin-1 instead, whatever the console's
    // code page (measured: 0x80 gives U+0080, not "€"), and started without
    // a console (DETACHED_PROCESS) it starts no program: under Wine the
    // console takes the ANSI code page first, whose letters such as "ü"
    // have their Latin-1 bytes.
    Captured Cmd(const std::string& line) const {
        const std::string codePage = RunningUnderWine() ? "chcp " + std::to_string(GetACP()) + " >nul & " : "";
        return RunCaptured("cmd /s /c \"" + codePage + line + "\"", run_, true);
    }

    const CodePageCase* case_ = nullptr;
    std::string ansiValue_;  // the value as the file holds it
    fs::path config_ = run_ / "kalverion.ini";
};

// A for /f loop that hands get's output to set stores the same bytes (not
// "MÃ¼ller", the UTF-8 of "Müller" read in code page 1252).
TEST_F(WindowsText, CmdHandsWhatGetWritesBackToSetUnchanged) {
    if (RunningUnderWine() && !AreItsLatin1(ansiValue_, case_->value)) {
        GTEST_SKIP() << "Wine's cmd reads the bytes of a for /f command as Latin-1, which these are not";
    }
    const Captured result =
        Cmd("for /f \"delims=\" %V in ('vestropa-config.exe get kalverion.ini --key DB_NAME') "
            "do vestropa-config.exe set kalverion.ini \"%V\"");
    ASSERT_EQ(result.status, 0) << result.out << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(ReadFileBytes(config_), RecordsWith(ansiValue_, ansiValue_));
}

// --json changes what is written, never what is read: a value from a file
// in the console's code page (cmd's `<`) is stored the same with it and
// without it; --utf8 reads UTF-8.
TEST_F(WindowsText, StandardInputReadsTheSameWithJson) {
    const struct {
        const char* options;
        std::string input;
    } rows[] = {
        {"", InCodePage(case_->value, GetACP())},
        {" --json", InCodePage(case_->value, GetACP())},
        {" --utf8", case_->value},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.options);
        tree_.Write("work/run/value.txt", row.input + "\r\n");
        ASSERT_EQ(Tool("set kalverion.ini --key DB_NAME OTHER").status, 0);
        const Captured set =
            Cmd("chcp " + std::to_string(GetACP()) +
                " >nul & vestropa-config.exe set kalverion.ini --key DB_NAME --stdin" + row.options + " < value.txt");
        EXPECT_EQ(set.status, 0) << set.out << set.err;
        EXPECT_EQ(ReadFileBytes(config_), RecordsWith("ABC", ansiValue_));
    }
}

TEST_F(WindowsText, APipeGetsTheCodePageItsReaderExpectsOrUtf8) {
    for (const bool console : {false, true}) {
        const unsigned codePage = console ? GetOEMCP() : GetACP();
        SCOPED_TRACE(console ? "a console of code page " + std::to_string(codePage) : "no console");
        const Captured plain = Tool("get kalverion.ini --key DB_NAME", console);
        EXPECT_EQ(plain.status, 0) << plain.err;
        EXPECT_EQ(plain.out, InCodePage(case_->value, codePage) + "\r\n");

        const Captured utf8 = Tool("get --utf8 kalverion.ini --key DB_NAME", console);
        EXPECT_EQ(utf8.status, 0) << utf8.err;
        EXPECT_EQ(utf8.out, case_->value + "\r\n");

        const Captured json = Tool("get kalverion.ini --key DB_NAME --json", console);
        EXPECT_EQ(json.status, 0) << json.err;
        EXPECT_NE(json.out.find("\"value\":\"" + case_->value + "\""), std::string::npos) << json.out;
    }
}

TEST_F(WindowsText, ACharacterTheCodePageLacksIsRefusedNeverReplaced) {
    // explain shows the launcher's arguments on its first line, and the
    // configuration file's path after them.
    const std::string arguments = "-- 1 " + case_->lacking + ".ini 3";
    const Captured utf8 = Tool("explain --utf8 " + arguments);
    EXPECT_EQ(utf8.status, 99) << utf8.err;
    ASSERT_NE(utf8.out.find(case_->lacking), std::string::npos) << utf8.out;
    const Captured json = Tool("explain --json " + arguments);
    EXPECT_EQ(json.status, 99) << json.err;
    EXPECT_NE(json.out.find(case_->lacking), std::string::npos) << json.out;
    // explain's report is for people: the character is shown by its code,
    // nothing dropped, the launcher's status kept.
    const Captured shown = Tool("explain " + arguments);
    EXPECT_EQ(shown.status, 99) << shown.err;
    EXPECT_EQ(shown.err, "");
    const std::string standIn = "[" + std::string(case_->lackingName) + "].ini";
    EXPECT_NE(shown.out.find(standIn), std::string::npos) << shown.out;
    EXPECT_EQ(shown.out.find("?.ini"), std::string::npos) << shown.out;  // no best fit

    // A value is refused, never replaced: a script would take a stand-in
    // for the value. The file here in UTF-8, read as code page 65001.
    tree_.Write("work/run/utf8.ini", RecordsWith("ABC", case_->lacking));
    const Captured refused = Tool("get --code-page 65001 --key DB_NAME utf8.ini");
    EXPECT_EQ(refused.status, 4);
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(refused.err, "vestropa-config: code page " + std::to_string(GetACP()) + " has no " + case_->lackingName +
                               ": the output ends before the line that holds it (--utf8 writes UTF-8 instead)\r\n");

    // A message on standard error names it instead.
    const Captured missing = Tool("get " + case_->lacking + ".ini");
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err,
              "vestropa-config: [" + std::string(case_->lackingName) + "].ini: cannot be opened: no such file\r\n");
    EXPECT_EQ(Tool("get --utf8 " + case_->lacking + ".ini").err,
              "vestropa-config: " + case_->lacking + ".ini: cannot be opened: no such file\r\n");
}

// The console's code page (the OEM code page) may lack what the ANSI code
// page, the file's, has: "€" in code page 437. The lines before the record
// that holds it are written, that record's and all after are not.
TEST_F(WindowsText, TheLinesBeforeARefusedOneAreWritten) {
    if (!Holds("€", GetACP()) || Holds("€", GetOEMCP())) {
        GTEST_SKIP() << "written for an ANSI code page with the euro sign and an OEM code page without";
    }
    tree_.Write("work/run/kalverion.ini", RecordsWith("ABC", InCodePage("5 €", GetACP())));
    const Captured utf8 = Tool("show kalverion.ini --utf8", true);
    EXPECT_EQ(utf8.status, 0) << utf8.err;
    const std::size_t line = utf8.out.rfind('\n', utf8.out.find("€"));
    ASSERT_NE(line, std::string::npos) << utf8.out;

    const Captured refused = Tool("show kalverion.ini", true);
    EXPECT_EQ(refused.status, 4);
    EXPECT_EQ(refused.out, InCodePage(utf8.out.substr(0, line + 1), GetOEMCP()));
    EXPECT_NE(refused.err.find("has no U+20AC"), std::string::npos) << refused.err;
}

// What the tool shows quoted, typed at cmd's prompt, gives the same text: its
// encipherment is that of the text.
TEST_F(WindowsText, CmdReadsTheQuotedOutputBack) {
    for (const std::string& text :
         {std::string("a b & c | d > e"), std::string("(^x^)"), case_->value, std::string("it's \"x\" & y"),
          std::string("%PATH% 50%"), std::string("a\\\"b\\")}) {
        const std::string quoted = QuoteText(text);
        SCOPED_TRACE(text + " quoted " + quoted);
        const Captured result = Cmd("vestropa-config.exe encipher -- " + quoted);
        if (RunningUnderWine() && (quoted.find("^\"") != std::string::npos || quoted.find("^%") != std::string::npos)) {
            // Wine's cmd takes ^ otherwise than Windows' (measured): it hands
            // \^" on with its caret and expands %NAME% across a ^. Windows'
            // cmd drops the caret and leaves the name (not set) as it is.
            std::cout << "[ NOTE     ] Wine's cmd does not read " << quoted << " as Windows' cmd does\n";
            continue;
        }
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.out, EncipherHexValue(InCodePage(text, GetACP())) + "\r\n");
    }
}

}  // namespace
