#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/program/loader_probe_posix.h"
#include "platform/program/program_file.h"
#include "platform/program/program_image.h"
#include "platform/text/system_message.h"

namespace {

// Whether this user may start the open file `file`: the effective ids, as
// the kernel checks them for a start; for root any one execute bit. A
// system that cannot ask of a descriptor is asked of /proc's name for it.
bool MayExecute(int file) {
    if (faccessat(file, "", X_OK, AT_EACCESS | AT_EMPTY_PATH) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    const std::string self = "/proc/self/fd/" + std::to_string(file);
    return faccessat(AT_FDCWD, self.c_str(), X_OK, AT_EACCESS) == 0;
}

// Opens for reading the file `handle` (a path descriptor) is, through
// /proc's name for it: that file, wherever its name leads now. Where /proc
// is not there, `path` is opened anew, and `status` becomes that file's.
// O_NONBLOCK and O_NOCTTY: what is opened then may be a FIFO or a device
// put under the name meanwhile, which must neither keep the open waiting
// nor become a terminal of this process; it is judged, never read.
int OpenForReading(int handle, const std::string& path, struct stat* status) {
    const int flags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    const std::string self = "/proc/self/fd/" + std::to_string(handle);
    int file = open(self.c_str(), flags);
    if (file >= 0 || errno != ENOENT) return file;
    file = open(path.c_str(), flags);
    if (file >= 0 && fstat(file, status) != 0) {
        const int error = errno;
        close(file);
        errno = error;
        return -1;
    }
    return file;
}

// The system's files, each opened once where it is examined: what is judged
// is the open file, and what is read is that file, whatever its name leads
// to meanwhile (a link changed to lead to a device). The name is opened as
// a path only (O_PATH, links followed as a start follows them), which opens
// nothing behind it: no device's driver and no FIFO sees an open. Only a
// regular file is then opened for reading.
class SystemFiles final : public ProgramFiles {
public:
    SystemFiles() = default;
    SystemFiles(const SystemFiles&) = delete;
    SystemFiles& operator=(const SystemFiles&) = delete;
    ~SystemFiles() {
        for (const auto& [path, file] : opened_) {
            if (file.descriptor >= 0) close(file.descriptor);
        }
    }

    FileFacts Examine(const std::string& path) const override {
        Opened& opened = opened_[path];
        if (opened.descriptor >= 0) close(opened.descriptor);
        opened = Opened{};
        FileFacts facts;
        const int handle = open(path.c_str(), O_PATH | O_CLOEXEC);
        struct stat status;
        if (handle < 0 || fstat(handle, &status) != 0) {
            const int error = errno;
            if (handle >= 0) close(handle);
            if (error == ENOENT) return facts;
            facts.state = FileState::kUnreachable;
            facts.systemMessage = SystemMessageInSentence(std::strerror(error));
            return facts;
        }
        if (S_ISREG(status.st_mode)) {
            opened.descriptor = OpenForReading(handle, path, &status);
            opened.error = opened.descriptor < 0 ? errno : 0;
            // Opened anew by its name, it may be another kind of file now.
            if (opened.descriptor >= 0 && !S_ISREG(status.st_mode)) {
                close(opened.descriptor);
                opened.descriptor = -1;
            }
        }
        const int file = opened.descriptor >= 0 ? opened.descriptor : handle;
        if (S_ISDIR(status.st_mode)) {
            facts.state = FileState::kDirectory;
        } else if (!S_ISREG(status.st_mode)) {
            facts.state = FileState::kSpecial;
        } else {
            facts.state = FileState::kRegular;
            facts.mode = status.st_mode & 07777;
            facts.mayExecute = MayExecute(file);
            struct statvfs fileSystem;
            facts.noExecMount = fstatvfs(file, &fileSystem) == 0 && (fileSystem.f_flag & ST_NOEXEC) != 0;
        }
        close(handle);
        return facts;
    }

    // Reads the file the latest Examine of `path` opened.
    long ReadAt(const std::string& path, std::uint64_t offset, unsigned char* buffer, std::size_t size,
                std::string* reason) const override {
        const auto found = opened_.find(path);
        const int file = found == opened_.end() ? -1 : found->second.descriptor;
        if (file < 0) {
            *reason = SystemMessageInSentence(
                std::strerror(found == opened_.end() || found->second.error == 0 ? EBADF : found->second.error));
            return -1;
        }
        ssize_t count;
        do {
            count = pread(file, buffer, size, static_cast<off_t>(offset));
        } while (count < 0 && errno == EINTR);
        if (count < 0) *reason = SystemMessageInSentence(std::strerror(errno));
        return static_cast<long>(count);
    }

private:
    struct Opened {
        int descriptor = -1;  // open for reading: a regular file
        int error = 0;        // why a regular file could not be opened for reading
    };

    mutable std::map<std::string, Opened> opened_;
};

// The first `limit` bytes of a file, as many as there are.
std::string FileText(const std::string& path, std::size_t limit = 4096) {
    std::string text;
    const int file = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (file < 0) return text;
    char buffer[1024];
    ssize_t count;
    while (text.size() < limit && (count = read(file, buffer, std::min(sizeof buffer, limit - text.size()))) > 0) {
        text.append(buffer, static_cast<std::size_t>(count));
    }
    close(file);
    return text;
}

// The kernel's native ELF loader takes the machine of this program's own
// image, in its layout. Where /proc is not there to tell, none is known and
// the kernel is asked about every image.
std::optional<ElfLoader> OwnLoader(bool littleEndian) {
    const std::string own = FileText("/proc/self/exe", 20);
    if (own.size() < 20 || own[0] != '\x7F' || own.compare(1, 3, "ELF") != 0) return std::nullopt;
    const auto byte = [&](std::size_t at) { return static_cast<std::uint16_t>(static_cast<unsigned char>(own[at])); };
    const auto machine = static_cast<std::uint16_t>(littleEndian ? byte(18) | byte(19) << 8 : byte(18) << 8 | byte(19));
    return ElfLoader{machine, own[4] == 2};
}

// The kernel's answers, each asked once a run.
LoaderAnswer AskKernelOnce(const ElfLoader& loader, bool littleEndian, std::string* reason) {
    struct Asked {
        ElfLoader loader;
        LoaderAnswer answer;
        std::string reason;
    };
    static std::vector<Asked> asked;
    for (const Asked& earlier : asked) {
        if (earlier.loader != loader) continue;
        *reason = earlier.reason;
        return earlier.answer;
    }
    const LoaderAnswer answer = AskKernelForLoader(loader, littleEndian, reason);
    asked.push_back({loader, answer, *reason});
    return answer;
}

// The formats registered with binfmt_misc, where it is mounted and enabled.
void AddFormats(PosixSystem* system) {
    const std::string folder = "/proc/sys/fs/binfmt_misc/";
    if (FileText(folder + "status") != "enabled\n") return;
    DIR* directory = opendir(folder.c_str());
    if (directory == nullptr) return;
    while (const dirent* entry = readdir(directory)) {
        const std::string name = entry->d_name;
        if (name == "." || name == ".." || name == "status" || name == "register") continue;
        FormatHandler format;
        if (ParseFormatHandler(FileText(folder + name), &format)) system->formats.push_back(format);
    }
    closedir(directory);
}

}  // namespace

ProgramJudgement PlatformJudgeProgram(const char* path) {
    PosixSystem system;
    system.littleEndian = std::endian::native == std::endian::little;
    system.own = OwnLoader(system.littleEndian);
    system.askKernel = [littleEndian = system.littleEndian](const ElfLoader& loader, std::string* reason) {
        return AskKernelOnce(loader, littleEndian, reason);
    };
    AddFormats(&system);
    return JudgePosixProgram(path, system, SystemFiles());
}
