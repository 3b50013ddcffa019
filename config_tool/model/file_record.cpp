#include "file_record.h"

#include "child_program.h"
#include "secret_keys.h"

LookupRequest LauncherRequest() { return {kDbSystemSection, kDbSystemKey, kDbSystemNumber}; }

bool MatchesRequest(const RawRecord& record, const LookupRequest& request) {
    return MatchRecord(&record, request.section.c_str(), request.key.c_str(), request.number);
}

FileRecord FileRecordOf(const RawRecord& record, bool isLaunchersRecord) {
    return FileRecordOf(record, isLaunchersRecord, IsSecretKey(record.key));
}

FileRecord FileRecordOf(const RawRecord& record, bool isLaunchersRecord, bool secret) {
    return {record.headLineNumber, record.entryLineNumber, record.number, record.section, record.key,
            record.value,          isLaunchersRecord,      secret};
}
