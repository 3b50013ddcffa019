/*
 * Opens a configuration file as the launcher does, walks its records and closes it again, turning
 * an open or read failure into a FileProblem. ReadRecord stops at the record a selector takes and
 * deciphers its value. ListFile hands every record to a sink and can append the file-safety notes
 * while the file is still open.
 */
#include "config_tool/model/file_reading.h"

#include "config_tool/model/byte_sources.h"
#include "config_tool/model/file_safety.h"
#include "config_tool/model/record_stream.h"
#include "config_tool/model/value_cipher.h"

RecordReading ReadRecord(const std::string& path, const RecordSelector& selector) {
    RecordReading reading;
    ConfigFile config;
    if (!OpenConfigFile(path, &config)) {
        reading.problem = WhyNotOpened(path, config);
        return reading;
    }
    RecordStream stream;
    StartRecordStream(&stream, ReadFrom(&config));
    reading.selection = SelectRecord(&stream, selector);
    // The file is closed before the read failure is checked, so it is released on both the failure
    // path and the success path once it has opened.
    CloseConfigFile(&config);
    if (stream.readFailed) {
        reading.problem = DiagnoseFile(path);
        return reading;
    }
    if (!reading.selection.found) return reading;
    const FileRecord& record = reading.selection.record;
    reading.value = DecipherRecordValue(record.hexValue);
    // The record's lines are the last two the stream read. A UTF-16 file
    // is told of as such, as check tells it, not by its zero bytes.
    reading.valueNote = StartsWithUtf16Mark(stream) ? Note{NoteKind::kUtf16, 1}
                                                    : ValueNote(record, reading.value, RecentLine(stream, 0).text);
    reading.earlierLaunchersRecord = LauncherReadsInstead(reading.selection);
    return reading;
}

std::optional<FileProblem> ListFile(const std::string& path, RecordSink sink, bool safetyNotes,
                                    RecordListing* listing) {
    ConfigFile config;
    bool read = OpenConfigFile(path, &config);
    if (read) {
        *listing = ListRecords(ReadFrom(&config), sink);
        read = !listing->readFailed;
        // The safety notes judge the still-open descriptor, so they must be added before
        // CloseConfigFile.
        if (read && safetyNotes) AddFileSafetyNotes(path, config.descriptor, listing);
        CloseConfigFile(&config);
    }
    if (read) return std::nullopt;
    return WhyNotOpened(path, config);
}
