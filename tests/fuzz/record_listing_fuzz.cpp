// vestropa-config's listing of a file (show, check) from raw bytes, handed
// out in chunks of every size. Properties: the records are the ones a plain
// reading of the rules over whole strings finds, the launcher's record is
// the one the launcher's lookup takes, and the notes are in line order, the
// same whatever the size of the chunks, and a run of the same note stands
// for no more lines than it spans.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "config_tool/model/record_listing.h"
#include "tests/fuzz/fuzz_check.h"
#include "tests/support/memory_source.h"
#include "tests/support/record_model.h"

namespace {

struct Listed {
    RecordListing listing;
    std::vector<ListedRecord> records;
};

Listed List(const std::string& file, std::size_t chunk) {
    Listed listed;
    MemorySource memory{file, chunk};
    // A run of identical empty records comes as its first, with its count:
    // each record of the run is that one two lines further on.
    const RecordSink sink{[](void* context, const ListedRecord& record) {
                              auto* records = static_cast<std::vector<ListedRecord>*>(context);
                              for (std::uint64_t i = 0; i < record.count; ++i) {
                                  ListedRecord one = record;
                                  one.record.headLine += static_cast<long>(2 * i);
                                  one.record.entryLine += static_cast<long>(2 * i);
                                  records->push_back(one);
                              }
                              FUZZ_CHECK(record.count == 1 || records->back().record.entryLine == record.lastLine);
                              return true;
                          },
                          &listed.records};
    listed.listing = ListRecords(SourceOf(&memory), sink);
    return listed;
}

bool SameNote(const Note& a, const Note& b) {
    return a.kind == b.kind && a.line == b.line && a.lastLine == b.lastLine && a.count == b.count &&
           a.entryLine == b.entryLine && a.limit == b.limit && a.offset == b.offset && a.bytesAfter == b.bytesAfter &&
           a.value == b.value && a.length == b.length && a.name == b.name;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const std::size_t chunk = data[0] == 0 ? std::size_t{1} << 20 : data[0];
    const std::string file(reinterpret_cast<const char*>(data + 1), size - 1);
    const Listed inChunks = List(file, chunk);
    const Listed whole = List(file, std::size_t{1} << 20);

    const std::vector<model::Record> expected = model::Walk(file);
    FUZZ_CHECK(inChunks.records.size() == expected.size());
    FUZZ_CHECK(inChunks.listing.records == expected.size());
    for (std::size_t i = 0; i < expected.size() && i < inChunks.records.size(); ++i) {
        const FileRecord& record = inChunks.records[i].record;
        FUZZ_CHECK(record.headLine == expected[i].headLine);
        FUZZ_CHECK(record.entryLine == expected[i].entryLine);
        FUZZ_CHECK(record.number == expected[i].number);
        FUZZ_CHECK(record.section == expected[i].section);
        FUZZ_CHECK(record.key == expected[i].key);
        FUZZ_CHECK(record.hexValue == expected[i].value);
    }
    const model::Found found = model::Lookup(file, model::kLauncherRequest);
    const std::optional<ListedRecord>& launchers = inChunks.listing.launchersRecord;
    if (launchers) {
        FUZZ_CHECK(launchers->record.isLaunchersRecord);
        FUZZ_CHECK(launchers->record.number == found.number);
        FUZZ_CHECK(launchers->record.section == found.section);
        FUZZ_CHECK(launchers->record.key == found.key);
        FUZZ_CHECK(launchers->value == found.value);
    }

    const std::vector<Note>& notes = inChunks.listing.notes;
    FUZZ_CHECK(notes.size() == whole.listing.notes.size());
    for (std::size_t i = 0; i < notes.size() && i < whole.listing.notes.size(); ++i) {
        FUZZ_CHECK(SameNote(notes[i], whole.listing.notes[i]));
        FUZZ_CHECK(i == 0 || notes[i - 1].line <= notes[i].line);
        // A run stands for no more lines than it spans.
        const Note& note = notes[i];
        FUZZ_CHECK(note.count == 1 || (note.lastLine > note.line &&
                                       note.count <= static_cast<std::uint64_t>(note.lastLine - note.line) + 1));
    }
    FUZZ_CHECK(inChunks.listing.usable == whole.listing.usable);
    return 0;
}
