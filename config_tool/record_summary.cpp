/*
 * Copies a walked record's place, number, section and key, leaving out its value. It writes that
 * for people or as members of a JSON object whose braces the caller writes, with the texts passed
 * through the file-text quoting helpers.
 */
#include "record_summary.h"

#include "display_text.h"
#include "text_quoting.h"

RecordSummary SummarizeRecord(const RawRecord& record) {
    return {record.headLineNumber, record.entryLineNumber, record.number, record.section, record.key};
}

std::string RecordSummaryText(const RecordSummary& record) {
    return "lines " + std::to_string(record.headLine) + "," + std::to_string(record.entryLine) + ": number " +
           std::to_string(record.number) + ", section " + QuoteFileText(record.section) + ", key " +
           QuoteFileText(record.key);
}

void AppendRecordSummaryJson(std::string* json, const RecordSummary& record) {
    AppendJsonMember(json, "headLine", std::to_string(record.headLine));
    AppendJsonMember(json, "entryLine", std::to_string(record.entryLine));
    AppendJsonMember(json, "number", std::to_string(record.number));
    AppendJsonMember(json, "section", JsonFileText(record.section));
    AppendJsonMember(json, "key", JsonFileText(record.key));
}
