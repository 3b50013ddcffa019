#include "platform/files/kernel_files_posix.h"

#include <linux/magic.h>
#include <sys/vfs.h>

#include <algorithm>
#include <iterator>

namespace {

// Kernel file systems whose numbers <linux/magic.h> lacks: they are the
// kernel's own, named in its sources.
constexpr unsigned long kConfigFsMagic = 0x62656570;
constexpr unsigned long kMqueueMagic = 0x19800202;
constexpr unsigned long kFuseControlMagic = 0x65735543;
constexpr unsigned long kRpcPipeFsMagic = 0x67596969;
constexpr unsigned long kNfsdMagic = 0x6e667364;
constexpr unsigned long kFunctionFsMagic = 0x0a647361;
constexpr unsigned long kGadgetFsMagic = 0xaee71ee7;
constexpr unsigned long kOprofileFsMagic = 0x6f70726f;
constexpr unsigned long kPidFsMagic = 0x50494446;
constexpr unsigned long kDlmFsMagic = 0x76a9f425;
constexpr unsigned long kHypFsMagic = 0x687970;
constexpr unsigned long kSpuFsMagic = 0x23c9b64e;
constexpr unsigned long kIbmAsmFsMagic = 0x534f4d41;
constexpr unsigned long kSecretMemMagic = 0x5345434d;  // older headers lack these two
constexpr unsigned long kDevMemMagic = 0x454d444d;

// The file systems that store no files: the kernel makes what their files
// hold as they are read, or they stand for kernel objects. Process and
// kernel state (proc, sysfs), debugging and tracing, security modules,
// configuration objects, control groups and resource groups, BPF objects,
// firmware variables and crash records, message queues (mqueue), binary
// formats (binfmt_misc), FUSE's control files, huge memory pages
// (hugetlbfs), terminals (devpts), namespaces, processes and other kernel
// objects behind descriptors (nsfs, pidfs, pipefs, sockfs, anon_inodefs,
// bdev, dax, dma-buf, secretmem, ...), automount points (autofs), the NFS
// server's and RPC's control files, USB gadgets and devices, Open Firmware,
// Xen, the cluster lock manager's files, s390 and Cell firmware files.
//
// A list of what is refused rather than of what is taken: the file systems
// that store files are an open set (disk, network, cluster and FUSE file
// systems of every maker, and those a newer kernel brings), and a list of
// them would refuse an administrator's file on any one it left out. The
// kernel's own file systems are a closed set, named in its sources: each
// one that holds files is here. A FUSE file system may make its files as
// they are read too; it is the program behind it that decides, which no
// number tells, so FUSE is taken as storing files, as NFS, CIFS, overlay,
// tmpfs, ramfs and every disk file system are.
constexpr unsigned long kKernelFileSystems[] = {
    PROC_SUPER_MAGIC,     SYSFS_MAGIC,           DEBUGFS_MAGIC,      TRACEFS_MAGIC,      SECURITYFS_MAGIC,
    SELINUX_MAGIC,        SMACK_MAGIC,           AAFS_MAGIC,         kConfigFsMagic,     CGROUP_SUPER_MAGIC,
    CGROUP2_SUPER_MAGIC,  RDTGROUP_SUPER_MAGIC,  BPF_FS_MAGIC,       EFIVARFS_MAGIC,     PSTOREFS_MAGIC,
    kMqueueMagic,         BINFMTFS_MAGIC,        kFuseControlMagic,  HUGETLBFS_MAGIC,    DEVPTS_SUPER_MAGIC,
    NSFS_MAGIC,           kPidFsMagic,           PIPEFS_MAGIC,       SOCKFS_MAGIC,       ANON_INODE_FS_MAGIC,
    BDEVFS_MAGIC,         DAXFS_MAGIC,           DMA_BUF_MAGIC,      kDevMemMagic,       kSecretMemMagic,
    BINDERFS_SUPER_MAGIC, FUTEXFS_SUPER_MAGIC,   MTD_INODE_FS_MAGIC, AUTOFS_SUPER_MAGIC, kRpcPipeFsMagic,
    kNfsdMagic,           USBDEVICE_SUPER_MAGIC, kFunctionFsMagic,   kGadgetFsMagic,     OPENPROM_SUPER_MAGIC,
    XENFS_SUPER_MAGIC,    kOprofileFsMagic,      kDlmFsMagic,        kHypFsMagic,        kSpuFsMagic,
    kIbmAsmFsMagic,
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
