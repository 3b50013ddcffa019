#pragma once

// The replacement an edit writes beside the file it replaces: the part both
// systems share (replacement_file.cpp) and the part each writes its own way
// (platform_files_posix.cpp, platform_files_win32.cpp). Inside platform/
// only.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/files/platform_files.h"

enum class CreateOutcome {
    kCreated,
    kNameTaken,  // a file of that name exists: another name is tried
    kFailed,
    kNotPermitted,  // the directory takes no replacement from this user (`failure` says so too)
};

// System part: creates the file `replacement` names beside the target for
// writing, failing when the name is taken, and registers it for removal
// when the process is interrupted.
CreateOutcome SystemCreateReplacement(const EditTarget& target, const Replacement& replacement, std::intptr_t* handle,
                                      SystemFailure* failure);

// Shared part: creates the replacement under a name of its own beside the
// target ("kalverion.ini.vestropa-config-NNNNNN.tmp"): it extends the
// target's name, and a taken name is never opened, so no stranger's file
// is touched. The handle, or -1 with the failure (and, for want of
// permission, `replacement->blocked`).
std::intptr_t CreateReplacement(const EditTarget& target, Replacement* replacement, SystemFailure* failure);

// System part: whether the target's file system has room for its new
// file (Replacement::growth): as many bytes as the target takes on the disk
// now (its allocated blocks, holes not counted) and `growth` more (fewer
// where negative), against the room the file system gives a user other
// than root (POSIX: f_bavail; root's reserved blocks are not counted, for
// root neither; Windows: the free bytes this user may take). False with the
// failure kNoRoom, its `needed` and `available`, where it lacks them. Where
// the system does not tell, true: the write then finds out.
bool SystemCheckRoom(const EditTarget& target, std::int64_t growth, SystemFailure* failure);

// System part: writes all of `bytes` to the replacement; false with the
// failure.
using ReplacementWrite = std::function<bool(std::string_view bytes, SystemFailure* failure)>;

// Shared part: hands what `source` gives out to `write`, a buffer at a
// time, until its end. False with the failure: the source's own where it
// failed, else the write's.
bool CopyToReplacement(const ReplacementSource& source, const ReplacementWrite& write, SystemFailure* failure);

// Whether `name` is one CreateReplacement gives a replacement beside the file
// `fileName`: fileName, ".vestropa-config-", one to six digits, ".tmp".
bool IsReplacementName(std::string_view fileName, std::string_view name);
