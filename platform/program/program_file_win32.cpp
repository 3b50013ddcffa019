#include <windows.h>

#include <string>
#include <vector>

#include "platform/program/program_file.h"
#include "platform/program/program_image.h"
#include "platform/text/system_message_win32.h"
#include "platform/text/wide_text_win32.h"

namespace {

class SystemFiles final : public ProgramFiles {
public:
    FileFacts Examine(const std::string& path) const override {
        FileFacts facts;
        std::wstring wide;
        if (!WidenText(path.c_str(), &wide)) return facts;
        const DWORD attributes = GetFileAttributesW(wide.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES) {
            const DWORD error = GetLastError();
            if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND && error != ERROR_INVALID_NAME) {
                facts.state = FileState::kUnreachable;
                facts.systemMessage = SystemErrorText(error);
            }
            return facts;
        }
        facts.state = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? FileState::kDirectory : FileState::kRegular;
        return facts;
    }

    long ReadAt(const std::string& path, std::uint64_t offset, unsigned char* buffer, std::size_t size,
                std::string* reason) const override {
        std::wstring wide;
        if (!WidenText(path.c_str(), &wide)) {
            // The system's own words for a name no file can have.
            *reason = SystemErrorText(ERROR_INVALID_NAME);
            return -1;
        }
        const HANDLE file =
            CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            *reason = SystemErrorText(GetLastError());
            return -1;
        }
        LARGE_INTEGER at;
        at.QuadPart = static_cast<LONGLONG>(offset);
        DWORD count = 0;
        const DWORD wanted = size > 0x10000000 ? 0x10000000 : static_cast<DWORD>(size);
        const bool read = SetFilePointerEx(file, at, nullptr, FILE_BEGIN) != 0 &&
                          ReadFile(file, buffer, wanted, &count, nullptr) != 0;
        if (!read) *reason = SystemErrorText(GetLastError());
        CloseHandle(file);
        return read ? static_cast<long>(count) : -1;
    }
};

template <typename Function>
Function SystemFunction(const char* module, const char* name) {
    const HMODULE library = GetModuleHandleA(module);
    if (library == nullptr) return nullptr;
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(library, name)));
}

using IsWow64Process2Function = BOOL(WINAPI*)(HANDLE, USHORT*, USHORT*);
using GuestMachineFunction = HRESULT(WINAPI*)(USHORT, BOOL*);
using MachineAttributesFunction = HRESULT(WINAPI*)(USHORT, int*);

// The machine of the processor, as the system runs its own programs.
std::uint16_t NativeMachine() {
    const auto isWow64Process2 = SystemFunction<IsWow64Process2Function>("kernel32.dll", "IsWow64Process2");
    USHORT process = 0;
    USHORT native = 0;
    if (isWow64Process2 != nullptr && isWow64Process2(GetCurrentProcess(), &process, &native) != 0) return native;
    SYSTEM_INFO system;
    GetNativeSystemInfo(&system);
    switch (system.wProcessorArchitecture) {
        case PROCESSOR_ARCHITECTURE_AMD64: return kPeMachineX64;
        case PROCESSOR_ARCHITECTURE_ARM64: return kPeMachineArm64;
        case PROCESSOR_ARCHITECTURE_ARM: return kPeMachineArm;
        default: return kPeMachineX86;
    }
}

// Whether x64 Windows has its 32-bit part (WOW64), which a server
// installation or Windows PE may lack: the WOW64 system folder, which such
// a Windows does not have, must hold the 32-bit ntdll.dll, which every
// 32-bit process loads first.
enum class Wow64 { kThere, kMissing, kCannotTell };

Wow64 Wow64Present(std::string* reason) {
    const UINT size = GetSystemWow64DirectoryW(nullptr, 0);
    if (size == 0) {
        const DWORD error = GetLastError();
        if (error == ERROR_CALL_NOT_IMPLEMENTED) return Wow64::kMissing;
        *reason = SystemErrorText(error);
        return Wow64::kCannotTell;
    }
    std::wstring folder(size, L'\0');
    const UINT length = GetSystemWow64DirectoryW(folder.data(), size);
    if (length == 0 || length >= size) {
        *reason = SystemErrorText(GetLastError());
        return Wow64::kCannotTell;
    }
    folder.resize(length);
    const DWORD attributes = GetFileAttributesW((folder + L"\\ntdll.dll").c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) return Wow64::kThere;
    const DWORD error = GetLastError();
    if (attributes != INVALID_FILE_ATTRIBUTES || error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) {
        return Wow64::kMissing;
    }
    *reason = SystemErrorText(error);
    return Wow64::kCannotTell;
}

// NTVDM, which only 32-bit Windows has, as an optional feature.
bool NtvdmInstalled() {
    wchar_t folder[MAX_PATH];
    const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return true;  // cannot be asked: not ruled out
    const DWORD attributes = GetFileAttributesW((std::wstring(folder, length) + L"\\ntvdm.exe").c_str());
    return attributes != INVALID_FILE_ATTRIBUTES;
}

// The machines whose programs this Windows starts: its own, and those it
// runs under emulation or WOW64 where it has them (ARM64 Windows runs x64
// and x86 programs; x64 Windows runs x86 ones, unless WOW64 was left out,
// as on some server installations). Asked of the system:
// GetMachineTypeAttributes (Windows 11), else IsWow64GuestMachineSupported
// (Windows 10); x86 programs on x64 also need the WOW64 folder's ntdll.dll,
// which is all an older x64 Windows can be asked. Where none answers, the
// machine is among those that cannot be told.
WindowsSystem ThisWindows() {
    const std::uint16_t native = NativeMachine();
    WindowsSystem system;
    system.machines = {native};
    const auto attributes = SystemFunction<MachineAttributesFunction>("kernel32.dll", "GetMachineTypeAttributes");
    const auto guest = SystemFunction<GuestMachineFunction>("kernel32.dll", "IsWow64GuestMachineSupported");
    constexpr int kUserEnabled = 0x1;
    for (const std::uint16_t machine : {kPeMachineX86, kPeMachineArm, kPeMachineX64}) {
        if (machine == native) continue;
        int machineAttributes = 0;
        BOOL supported = FALSE;
        bool runs;
        bool told = true;
        if (attributes != nullptr && SUCCEEDED(attributes(machine, &machineAttributes))) {
            runs = (machineAttributes & kUserEnabled) != 0;
        } else if (guest != nullptr && SUCCEEDED(guest(machine, &supported))) {
            runs = supported != FALSE;
        } else {
            // Before those questions, x64 Windows was the only one to run
            // programs of another machine, x86 ones, through WOW64.
            runs = native == kPeMachineX64 && machine == kPeMachineX86;
        }
        if (runs && machine == kPeMachineX86 && native == kPeMachineX64) {
            switch (Wow64Present(&system.reason)) {
                case Wow64::kThere: break;
                case Wow64::kMissing: runs = false; break;
                case Wow64::kCannotTell: told = false; break;
            }
        }
        if (!told) {
            system.untold.push_back(machine);
        } else if (runs) {
            system.machines.push_back(machine);
        }
    }
    system.mayRunDosPrograms = native == kPeMachineX86 && NtvdmInstalled();
    return system;
}

}  // namespace

ProgramJudgement PlatformJudgeProgram(const char* path) {
    return JudgeWindowsProgram(path, ThisWindows(), SystemFiles());
}
