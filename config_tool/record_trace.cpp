#include "record_trace.h"

#include <algorithm>

#include "child_program.h"

namespace {

// The bytes the reader has taken are those handed to it less those still
// waiting in its buffer. When it met 0x1A it drops its buffer, so what it
// has taken then is everything up to the 0x1A, not beyond.
std::size_t ConsumedBytes(const RecordTrace* trace) {
    const TextLineReader& reader = trace->reader;
    return std::min(trace->source.handedOut - (reader.end - reader.position), trace->textEnd);
}

void RecordLine(void* context, const TextLineReader* reader, const char* line, std::size_t length) {
    auto* trace = static_cast<RecordTrace*>(context);
    const std::size_t begin = trace->lines.empty() ? 0 : trace->lines.back().end;
    trace->lines.push_back({reader->lineNumber, begin, ConsumedBytes(trace), std::string(line, length)});
}

}  // namespace

RecordRequest LauncherRequest() { return {kDbSystemSection, kDbSystemKey, kDbSystemNumber}; }

std::size_t EndOfFileMarkOffset(const std::string& bytes) { return bytes.find('\x1A'); }

void StartRecordTrace(RecordTrace* trace, const std::string& bytes) {
    trace->source = ByteStringSource{&bytes, 0};
    trace->textEnd = std::min(EndOfFileMarkOffset(bytes), bytes.size());
    trace->observer = RecordLineObserver{RecordLine, trace};
    trace->lines.clear();
    StartTextLineReader(&trace->reader, ReadFromByteString(&trace->source));
}

bool TraceNextRecord(RecordTrace* trace, RawRecord* record) {
    return ReadNextRecord(&trace->reader, record, &trace->observer);
}

bool TraceMatchingRecord(RecordTrace* trace, const RecordRequest& request, RawRecord* record) {
    return FindMatchingRecord(&trace->reader, request.section.c_str(), request.key.c_str(), request.number, record,
                              &trace->observer);
}
