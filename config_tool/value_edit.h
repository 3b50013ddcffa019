#pragma once

#include <string>
#include <string_view>

#include "record_trace.h"

// A new value for the record the lookup takes for a request, worked out on
// the file's bytes in memory. Only the value field of that record's entry
// line changes; every other byte, line ends included, stays as it was.
struct ValueEdit {
    std::string bytes;  // the whole new file
    long headLine;      // the record that changed
    long entryLine;
};

// Fills `edit` and returns true when the value can be written so that the
// lookup reads exactly `value` back from the new bytes (which it checks by
// looking the record up again). Otherwise returns false with the reason in
// `error`, and `edit` is of no use.
bool PlanValueEdit(const std::string& bytes, const RecordRequest& request, std::string_view value, ValueEdit* edit,
                   std::string* error);

// A description of the request for messages: section "", key "DB_SYSTEM" or number 0.
std::string DescribeRequest(const RecordRequest& request);
