// The test programs that ask the kernel about its loaders: each is an image
// its loader takes, as the judgement of program files reads one.

#include "platform/program/probe_image.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A file system of one regular file: every path names the same `bytes`, so the judgement reads the
// probe image whatever name it asks for. Examine sets only the state, leaving every other fact at
// its FileFacts default.
class OneFile final : public ProgramFiles {
public:
    explicit OneFile(std::string bytes) : bytes_(std::move(bytes)) {}

    FileFacts Examine(const std::string&) const override {
        FileFacts facts;
        facts.state = FileState::kRegular;
        return facts;
    }
    long ReadAt(const std::string&, std::uint64_t offset, unsigned char* buffer, std::size_t size,
                std::string*) const override {
        // A read at or past the end gives 0 bytes, as at end of file; otherwise the count is
        // clipped to what remains, e.g. 64 bytes asked at offset 60 of a 100-byte image copy 40.
        if (offset >= bytes_.size()) return 0;
        const std::size_t count = std::min(size, bytes_.size() - static_cast<std::size_t>(offset));
        std::copy_n(bytes_.data() + offset, count, buffer);
        return static_cast<long>(count);
    }

private:
    std::string bytes_;
};

TEST(ProbeImage, IsAProgramForItsOwnLoader) {
    for (const bool littleEndian : {true, false}) {
        for (const ElfLoader loader :
             {ElfLoader{3, false}, ElfLoader{62, true}, ElfLoader{62, false}, ElfLoader{40, false},
              ElfLoader{183, true}, ElfLoader{243, true}, ElfLoader{20, false}}) {
            SCOPED_TRACE(testing::Message() << loader.machine << (loader.wide ? " 64" : " 32") << " bit, "
                                            << (littleEndian ? "little" : "big") << "-endian");
            const std::string image = ProbeImage(loader, littleEndian);
            // ELF identification byte 4 is the class (1 for 32-bit, 2 for 64-bit) and byte 5 the
            // byte order (1 little, 2 big).
            EXPECT_EQ(image[4], loader.wide ? 2 : 1);
            EXPECT_EQ(image[5], littleEndian ? 1 : 2);
            PosixSystem system;
            system.own = loader;
            system.littleEndian = littleEndian;
            // No askKernel is set here, so kNone means the image passes as a program of the
            // system's own loader without any question to the kernel.
            const ProgramJudgement judgement = JudgePosixProgram("probe", system, OneFile(image));
            EXPECT_EQ(judgement.problem, ProgramProblem::kNone);
            // The other byte order reads another machine.
            system.littleEndian = !littleEndian;
            EXPECT_NE(JudgePosixProgram("probe", system, OneFile(image)).problem, ProgramProblem::kNone);
        }
    }
}

}  // namespace
