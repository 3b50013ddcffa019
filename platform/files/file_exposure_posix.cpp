/*
 * Finds who beyond owner and group may read an open file: its fstat and access ACL go to
 * JudgeReadBeyondOwnerAndGroup, and a named user or group found there gets its name looked up.
 */
#include <sys/stat.h>

#include "platform/files/account_names_posix.h"
#include "platform/files/file_exposure.h"
#include "platform/files/file_permissions_posix.h"

FileExposure PlatformFileExposure(int descriptor) {
    struct stat status;
    if (fstat(descriptor, &status) != 0) return {};
    FileExposure exposure = JudgeReadBeyondOwnerAndGroup(status, ReadAccessAcl(descriptor));
    if (exposure.kind == ReadExposure::kNamedUser) exposure.name = UserName(static_cast<uid_t>(exposure.id));
    if (exposure.kind == ReadExposure::kNamedGroup) exposure.name = GroupName(static_cast<gid_t>(exposure.id));
    return exposure;
}
