/*
 * Builds the launcher's lookup request and turns raw parsed records into the FileRecord the tool
 * reports. Whether the key names a secret is decided from the key unless the caller passes it.
 */
#include "config_tool/model/file_record.h"

#include "config_tool/model/secret_keys.h"
#include "launcher/child_program.h"

LookupRequest LauncherRequest() { return {kDbSystemSection, kDbSystemKey, kDbSystemNumber}; }

bool MatchesRequest(const RawRecord& record, const LookupRequest& request) {
    // Delegates to the launcher's own MatchRecord, so the tool matches records exactly as the
    // launcher does.
    return MatchRecord(&record, request.section.c_str(), request.key.c_str(), request.number);
}

FileRecord FileRecordOf(const RawRecord& record, bool isLaunchersRecord) {
    return FileRecordOf(record, isLaunchersRecord, IsSecretKey(record.key));
}

FileRecord FileRecordOf(const RawRecord& record, bool isLaunchersRecord, bool secret) {
    return {record.headLineNumber, record.entryLineNumber, record.number, record.section, record.key,
            record.value,          isLaunchersRecord,      secret};
}
