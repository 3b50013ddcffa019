// The lookup from raw record file bytes to a record, with the launcher's
// request and the bytes handed out in chunks of every size. Properties:
// every field of the record is terminated inside its buffer, and the record
// is the one a plain reading of the rules over whole strings finds (the
// model the unit tests hold the lookup to).

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "config/record_lookup.h"
#include "tests/fuzz/fuzz_check.h"
#include "tests/support/memory_source.h"
#include "tests/support/record_model.h"

namespace {

bool TerminatedIn(const char* text, std::size_t size) { return std::memchr(text, '\0', size) != nullptr; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const std::size_t chunk = data[0] == 0 ? std::size_t{1} << 20 : data[0];
    const std::string file(reinterpret_cast<const char*>(data + 1), size - 1);
    MemorySource memory{file, chunk};

    ConfigRecordFields record;
    std::memset(&record, 0x55, sizeof record);  // the lookup must empty it itself
    const model::Request& request = model::kLauncherRequest;
    LookupRecordInSource(SourceOf(&memory), request.section.c_str(), request.key.c_str(), request.number, &record);

    FUZZ_CHECK(TerminatedIn(record.section, sizeof record.section));
    FUZZ_CHECK(TerminatedIn(record.key, sizeof record.key));
    FUZZ_CHECK(TerminatedIn(record.value, sizeof record.value));
    const model::Found expected = model::Lookup(file, request);
    FUZZ_CHECK(record.number == expected.number);
    FUZZ_CHECK(record.section == expected.section);
    FUZZ_CHECK(record.key == expected.key);
    FUZZ_CHECK(record.value == expected.value);
    return 0;
}
