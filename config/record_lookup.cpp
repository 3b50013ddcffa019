/*
 * Finds the first record of a record file that a lookup request matches and hands back its fields
 * with the value deciphered. LookupRecordValue opens the file and passes its descriptor as a
 * ByteSource to LookupRecordInSource, which walks the records through a TextLineReader with
 * FindMatchingRecord. TakeFoundRecord then fills the result. ConfigRecord is the result every file
 * lookup overwrites, and it is cleared when the file does not open or nothing matches.
 */
#include "config/record_lookup.h"

#include <cstring>

#include "config/hex_value.h"
#include "config/record_walk.h"
#include "platform/launcher/platform.h"

ConfigRecordFields ConfigRecord;

namespace {

// TakeFoundRecord copies the destination's full size out of RawRecord's buffers with memcpy, so
// these sizes must agree or the copy would read past the source.
static_assert(sizeof ConfigRecord.section == kHeadLineSize && sizeof ConfigRecord.key == kEntryLineSize,
              "a section or key is never cut");
// The longest value is a whole entry line: 399 hexadecimal characters.
static_assert(PlainTextCapacity(kEntryLineSize - 1) <= sizeof ConfigRecord.value,
              "the longest value deciphers into ConfigRecord.value");

// The context is the address of the descriptor local to LookupRecordValue, so this source is
// usable only during that call.
long ReadFromFile(void* context, unsigned char* buffer, std::size_t size) {
    return PlatformRead(*static_cast<const int*>(context), buffer, size);
}

}  // namespace

void TakeFoundRecord(const RawRecord* found, ConfigRecordFields* record) {
    // Zeroing first is what leaves number 0 and empty texts when nothing was found.
    std::memset(record, 0, sizeof *record);
    if (found == nullptr) return;
    record->number = found->number;
    std::memcpy(record->section, found->section, sizeof record->section);
    std::memcpy(record->key, found->key, sizeof record->key);
    DecipherHexValue(found->value, record->value, kValueKey);
    // The value is the plain text up to its first zero byte; the zero bytes
    // that fill its last block and anything after them go.
    const std::size_t length = std::strlen(record->value);
    std::memset(record->value + length, 0, sizeof record->value - length);
}

void LookupRecordInSource(ByteSource source, const char* section, const char* key, std::int32_t number,
                          ConfigRecordFields* record) {
    TextLineReader reader;
    StartTextLineReader(&reader, source);
    RawRecord found;
    TakeFoundRecord(FindMatchingRecord(&reader, section, key, number, &found) ? &found : nullptr, record);
}

void LookupRecordValue(const char* section, const char* key, std::int32_t number, const char* path) {
    int file = PlatformOpenShared(path);
    if (file < 0) {
        std::memset(&ConfigRecord, 0, sizeof ConfigRecord);
        return;
    }
    LookupRecordInSource(ByteSource{ReadFromFile, &file}, section, key, number, &ConfigRecord);
    PlatformClose(file);
}
