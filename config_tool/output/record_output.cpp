/*
 * Builds the one text and JSON rendering of a FileRecord that the commands share. Each Append
 * function writes into a caller's string, and its returning twin wraps it, so a listing can build
 * many lines in one buffer. Every value goes through Masked: a masked secret is shown as the mask
 * in text and as null in JSON.
 */
#include "config_tool/output/record_output.h"

#include "config_tool/output/display_text.h"
#include "config_tool/output/json_writer.h"
#include "config_tool/output/shell_quoting.h"

// Section and key are quoted by AppendQuotedFileText, for example: number 3, section 'DATABASE',
// key 'DB_SYSTEM'.
void AppendRecordFieldsText(std::string* text, const FileRecord& record) {
    *text += "number ";
    *text += std::to_string(record.number);
    *text += ", section ";
    AppendQuotedFileText(text, record.section);
    *text += ", key ";
    AppendQuotedFileText(text, record.key);
}

// The head line comes first and the entry line after it, joined by a comma, then the same fields
// that RecordFieldsText gives.
void AppendRecordText(std::string* text, const FileRecord& record) {
    *text += "lines ";
    *text += std::to_string(record.headLine);
    *text += ',';
    *text += std::to_string(record.entryLine);
    *text += ": ";
    AppendRecordFieldsText(text, record);
}

std::string RecordFieldsText(const FileRecord& record) {
    std::string text;
    AppendRecordFieldsText(&text, record);
    return text;
}

std::string RecordText(const FileRecord& record) {
    std::string text;
    AppendRecordText(&text, record);
    return text;
}

std::string EarlierLaunchersRecordText(const FileRecord& launchers) {
    return "the launcher reads " + RecordText(launchers) + ", an earlier record, not this one";
}

// An unmasked value is always quoted. Both masked forms, "(empty)" and the mask, are left
// unquoted, so no quoted value can look like them.
void AppendRecordValueText(std::string* shown, const FileRecord& record, const std::string& text, bool showSecrets) {
    // An empty value hides nothing: the mask would only hide that it is
    // empty.
    if (Masked(record, showSecrets)) {
        *shown += text.empty() ? "(empty)" : kSecretMask;
    } else {
        AppendQuotedFileValue(shown, text);
    }
}

std::string RecordValueText(const FileRecord& record, const std::string& text, bool showSecrets) {
    std::string shown;
    AppendRecordValueText(&shown, record, text, showSecrets);
    return shown;
}

// JSON has no "(empty)" case. A masked value is null even when it is empty, and RecordJson's
// "masked" member tells a masked null apart from the other values.
std::string RecordValueJson(const FileRecord& record, const std::string& text, bool showSecrets) {
    return Masked(record, showSecrets) ? "null" : JsonFileText(text);
}

// A secret's enciphered value tells it as well as the plain one: the key is
// no secret.
std::string RecordJson(const FileRecord& record, const std::string& value, bool showSecrets) {
    // Both value members go through RecordValueJson, so masking nulls the stored hex field and the
    // deciphered value together. The members always appear in this order.
    std::string json = "{";
    AppendJsonMember(&json, "headLine", std::to_string(record.headLine));
    AppendJsonMember(&json, "entryLine", std::to_string(record.entryLine));
    AppendJsonMember(&json, "number", std::to_string(record.number));
    AppendJsonMember(&json, "section", JsonFileText(record.section));
    AppendJsonMember(&json, "key", JsonFileText(record.key));
    AppendJsonMember(&json, "hexValue", RecordValueJson(record, record.hexValue, showSecrets));
    AppendJsonMember(&json, "value", RecordValueJson(record, value, showSecrets));
    AppendJsonMember(&json, "masked", JsonBool(Masked(record, showSecrets)));
    AppendJsonMember(&json, "launchersRecord", JsonBool(record.isLaunchersRecord));
    return json + "}";
}

std::string VariantProgramJson(const FileRecord& record, const std::string& programName, bool showSecrets) {
    std::string json = "{";
    AppendJsonMember(&json, "name", RecordValueJson(record, programName, showSecrets));
    return json + "}";
}
