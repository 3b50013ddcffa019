#include <windows.h>
// After windows.h, which it needs.
#include <aclapi.h>
#include <io.h>

#include <iterator>

#include "platform/files/file_exposure.h"

namespace {

// The groups every user of the machine, or of the domain, belongs to.
struct WideGroup {
    WELL_KNOWN_SID_TYPE sid;
    ReadExposure kind;
};

constexpr WideGroup kWideGroups[] = {
    {WinWorldSid, ReadExposure::kEveryone},
    {WinBuiltinUsersSid, ReadExposure::kUsers},
    {WinAuthenticatedUserSid, ReadExposure::kAuthenticatedUsers},
};

constexpr ACCESS_MASK kReadRights = FILE_READ_DATA | GENERIC_READ | GENERIC_ALL;

}  // namespace

// The access entries are read in order, as the system does: an entry that
// denies read to such a group (to Everyone: to all of them) before one that
// grants it keeps that group out. Entries that only pass on to files made
// in a directory (inherit-only) do not apply to the file.
FileExposure PlatformFileExposure(int descriptor) {
    FileExposure exposure;
    const auto file = reinterpret_cast<HANDLE>(_get_osfhandle(descriptor));
    PACL list = nullptr;
    PSECURITY_DESCRIPTOR security = nullptr;
    if (file == INVALID_HANDLE_VALUE || GetSecurityInfo(file, SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr,
                                                        nullptr, &list, nullptr, &security) != ERROR_SUCCESS) {
        return exposure;
    }
    // No list at all lets everyone do anything.
    if (list == nullptr) exposure.kind = ReadExposure::kEveryone;
    BYTE sids[std::size(kWideGroups)][SECURITY_MAX_SID_SIZE];
    bool made[std::size(kWideGroups)] = {};
    bool denied[std::size(kWideGroups)] = {};
    for (std::size_t i = 0; i < std::size(kWideGroups); ++i) {
        DWORD size = sizeof sids[i];
        made[i] = CreateWellKnownSid(kWideGroups[i].sid, nullptr, sids[i], &size) != 0;
    }
    for (DWORD index = 0; list != nullptr && exposure.kind == ReadExposure::kNone && index < list->AceCount; ++index) {
        void* entry = nullptr;
        if (GetAce(list, index, &entry) == 0) break;
        const auto* header = static_cast<const ACE_HEADER*>(entry);
        const bool allows = header->AceType == ACCESS_ALLOWED_ACE_TYPE;
        if ((!allows && header->AceType != ACCESS_DENIED_ACE_TYPE) || (header->AceFlags & INHERIT_ONLY_ACE) != 0) {
            continue;
        }
        // An entry that denies has the same layout as one that allows.
        auto* access = static_cast<ACCESS_ALLOWED_ACE*>(entry);
        if ((access->Mask & kReadRights) == 0) continue;
        for (std::size_t i = 0; i < std::size(kWideGroups); ++i) {
            if (!made[i] || EqualSid(&access->SidStart, sids[i]) == 0) continue;
            if (allows && !denied[i]) {
                exposure.kind = kWideGroups[i].kind;
            } else if (!allows) {
                for (std::size_t j = 0; j < std::size(kWideGroups); ++j) denied[j] = denied[j] || i == 0 || j == i;
            }
        }
    }
    LocalFree(security);
    return exposure;
}
