#pragma once

// The tests keep every --json output they produce, so that one test after
// them all checks each against the schema in doc/
// (tests/json/check_json_outputs.py).

#include <string>
#include <string_view>
#include <vector>

// Writes `json` into the directory VESTROPA_JSON_OUTPUTS names, when it is
// set, as a text that must match the schema's entry `shape` ("explain",
// "show", "check", "get", "set", or a part such as "note" or "failure").
void KeepJsonOutput(std::string_view shape, std::string_view json);

// The command whose JSON a run of vestropa-config with `arguments` (after
// the program's name) wrote to standard output, whatever its status (wrong
// usage too), or "" where it wrote none: no --json among its options, or
// help asked for.
std::string JsonCommandOf(const std::vector<std::string>& arguments);
