#include "kernel_files_posix.h"

#include <linux/magic.h>
#include <sys/vfs.h>

#include <algorithm>
#include <iterator>

namespace {

// configfs has no name in <linux/magic.h>.
constexpr unsigned long kConfigFsMagic = 0x62656570;

// The file systems whose files the kernel makes: process and kernel state
// (proc, sysfs), its debugging and tracing (debugfs, tracefs), security
// modules, configuration objects, control groups, BPF objects, firmware
// variables and crash records.
constexpr unsigned long kKernelFileSystems[] = {
    PROC_SUPER_MAGIC,   SYSFS_MAGIC,         DEBUGFS_MAGIC, TRACEFS_MAGIC,  SECURITYFS_MAGIC, kConfigFsMagic,
    CGROUP_SUPER_MAGIC, CGROUP2_SUPER_MAGIC, BPF_FS_MAGIC,  EFIVARFS_MAGIC, PSTOREFS_MAGIC,
};

bool IsKernelFileSystem(const struct statfs& system) {
    const auto type = static_cast<unsigned long>(system.f_type);
    return std::find(std::begin(kKernelFileSystems), std::end(kKernelFileSystems), type) !=
           std::end(kKernelFileSystems);
}

}  // namespace

bool IsKernelFile(int file) {
    struct statfs system;
    return fstatfs(file, &system) == 0 && IsKernelFileSystem(system);
}

bool IsKernelFilePath(const char* path) {
    struct statfs system;
    return statfs(path, &system) == 0 && IsKernelFileSystem(system);
}
