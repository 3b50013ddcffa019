#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "loader_probe_posix.h"
#include "program_file.h"
#include "program_image.h"
#include "system_message.h"

namespace {

class SystemFiles final : public ProgramFiles {
public:
    FileFacts Examine(const std::string& path) const override {
        FileFacts facts;
        struct stat status;
        if (stat(path.c_str(), &status) != 0) {
            if (errno == ENOENT) return facts;
            facts.state = FileState::kUnreachable;
            facts.systemMessage = SystemMessageInSentence(std::strerror(errno));
            return facts;
        }
        if (S_ISDIR(status.st_mode)) {
            facts.state = FileState::kDirectory;
        } else if (!S_ISREG(status.st_mode)) {
            facts.state = FileState::kSpecial;
        } else {
            facts.state = FileState::kRegular;
            facts.mode = status.st_mode & 07777;
            // The effective ids, as the kernel checks them for a start; for
            // root any one execute bit.
            facts.mayExecute = faccessat(AT_FDCWD, path.c_str(), X_OK, AT_EACCESS) == 0;
            struct statvfs fileSystem;
            facts.noExecMount = statvfs(path.c_str(), &fileSystem) == 0 && (fileSystem.f_flag & ST_NOEXEC) != 0;
        }
        return facts;
    }

    long ReadAt(const std::string& path, std::uint64_t offset, unsigned char* buffer, std::size_t size,
                std::string* reason) const override {
        // O_NONBLOCK: a FIFO put under the name meanwhile must not keep the
        // open waiting.
        const int file = open(path.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
        ssize_t count = -1;
        if (file >= 0) {
            do {
                count = pread(file, buffer, size, static_cast<off_t>(offset));
            } while (count < 0 && errno == EINTR);
        }
        if (count < 0) *reason = SystemMessageInSentence(std::strerror(errno));
        if (file >= 0) close(file);
        return static_cast<long>(count);
    }
};

// The first `limit` bytes of a file, as many as there are.
std::string FileText(const std::string& path, std::size_t limit = 4096) {
    std::string text;
    const int file = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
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
