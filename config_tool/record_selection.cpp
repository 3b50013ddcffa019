/*
 * Decides which record get and set work on and puts that choice into words. A selector uses the
 * product's lookup (fields OR-ed, the rest filled from the launcher's request) when asked to or
 * when it names no field. Otherwise the walk takes the first record whose given fields all match
 * byte for byte. The describing helpers share FieldsText, and NoSelectedRecordReason walks the
 * file again to point at a section or key that differs only in letter case.
 */
#include "record_selection.h"

#include <cstring>
#include <vector>

#include "display_text.h"
#include "letter_case.h"

namespace {

bool HasFields(const RecordSelector& selector) {
    return selector.section.has_value() || selector.key.has_value() || selector.number.has_value();
}

bool MatchesAll(const RecordSelector& selector, const RawRecord& record) {
    return (!selector.section || *selector.section == record.section) &&
           (!selector.key || *selector.key == record.key) && (!selector.number || *selector.number == record.number);
}

// The first text of a field in `bytes` that equals `wanted` but for the
// letter case, if any.
std::optional<std::string> OtherCaseOf(const std::string& bytes, const std::string& wanted, bool section) {
    RecordTrace trace;
    StartRecordTrace(&trace, bytes);
    RawRecord record;
    while (TraceNextRecord(&trace, &record)) {
        const char* field = section ? record.section : record.key;
        // Both tests are needed: a field equal byte for byte would already have matched, so only a
        // field that differs in case alone is worth a hint.
        if (EqualIgnoringCase(wanted, field) && wanted != field) return std::string(field);
    }
    return std::nullopt;
}

std::string FieldsText(const RecordSelector& selector, const char* joiner) {
    std::vector<std::string> parts;
    if (selector.section) parts.push_back("section " + QuoteFileText(*selector.section));
    if (selector.key) parts.push_back("key " + QuoteFileText(*selector.key));
    if (selector.number) parts.push_back("number " + std::to_string(*selector.number));
    std::string text;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        // Commas go between the parts and `joiner` before the last, so section, key and number
        // read as "section ..., key ... and number ...".
        if (i > 0) text += i + 1 == parts.size() ? joiner : ", ";
        text += parts[i];
    }
    return text;
}

}  // namespace

RecordSelector LookupSelector(const RecordRequest& request) {
    // Every field is given and lookup is set, so UsesLookup holds and LookupRequestOf gives back
    // the request unchanged.
    return RecordSelector{request.section, request.key, request.number, true};
}

bool UsesLookup(const RecordSelector& selector) { return selector.lookup || !HasFields(selector); }

RecordRequest LookupRequestOf(const RecordSelector& selector) {
    RecordRequest request = LauncherRequest();
    if (selector.section) request.section = *selector.section;
    if (selector.key) request.key = *selector.key;
    if (selector.number) request.number = *selector.number;
    return request;
}

bool TraceSelectedRecord(RecordTrace* trace, const RecordSelector& selector, RawRecord* record) {
    if (UsesLookup(selector)) return TraceMatchingRecord(trace, LookupRequestOf(selector), record);
    while (TraceNextRecord(trace, record)) {
        if (MatchesAll(selector, *record)) return true;
    }
    return false;
}

bool IsLaunchersRecord(const std::string& bytes, long headLine) {
    const RecordRequest launcher = LauncherRequest();
    RecordTrace trace;
    StartRecordTrace(&trace, bytes);
    RawRecord record;
    // The trace starts at the file's start, so this is the first record the launcher's lookup
    // takes, compared by head line alone.
    return TraceMatchingRecord(&trace, launcher, &record) && record.headLineNumber == headLine;
}

std::string NoSelectedRecordReason(const std::string& bytes, const RecordSelector& selector) {
    if (UsesLookup(selector)) return "no record matches " + DescribeSelector(selector);
    std::string reason = "no record with " + FieldsText(selector, " and ");
    for (const auto& [wanted, section] : {std::pair{selector.section, true}, std::pair{selector.key, false}}) {
        if (!wanted) continue;
        if (const auto other = OtherCaseOf(bytes, *wanted, section)) {
            reason += std::string("; ") + (section ? "section " : "key ") + QuoteFileText(*other) +
                      " exists (texts are compared byte for byte, letter case included)";
        }
    }
    return reason;
}

std::string DescribeSelector(const RecordSelector& selector) {
    if (!UsesLookup(selector)) return "the record with " + FieldsText(selector, " and ");
    const RecordRequest request = LookupRequestOf(selector);
    // With no field given the request is wholly the launcher's own, and the text says so before
    // listing it.
    return std::string(HasFields(selector) ? "" : "the launcher's request, ") + "section " +
           QuoteFileText(request.section) + ", key " + QuoteFileText(request.key) + " or number " +
           std::to_string(request.number);
}
