#include "record_output.h"

#include "display_text.h"
#include "json_writer.h"
#include "shell_quoting.h"

std::string RecordText(const FileRecord& record) {
    return "lines " + std::to_string(record.headLine) + "," + std::to_string(record.entryLine) + ": number " +
           std::to_string(record.number) + ", section " + QuoteFileText(record.section) + ", key " +
           QuoteFileText(record.key);
}

void AppendRecordJson(std::string* json, const FileRecord& record) {
    AppendJsonMember(json, "headLine", std::to_string(record.headLine));
    AppendJsonMember(json, "entryLine", std::to_string(record.entryLine));
    AppendJsonMember(json, "number", std::to_string(record.number));
    AppendJsonMember(json, "section", JsonFileText(record.section));
    AppendJsonMember(json, "key", JsonFileText(record.key));
}

std::string RecordValueText(const FileRecord& record, const std::string& text, bool showSecrets) {
    return Masked(record, showSecrets) ? kSecretMask : QuoteValue(FileTextForDisplay(text));
}

std::string RecordValueJson(const FileRecord& record, const std::string& text, bool showSecrets) {
    return Masked(record, showSecrets) ? "null" : JsonFileText(text);
}

std::string SelectedRecordJson(const FileRecord& record) {
    std::string json = "{";
    AppendRecordJson(&json, record);
    AppendJsonMember(&json, "launchersRecord", JsonBool(record.launchersRecord));
    return json + "}";
}
