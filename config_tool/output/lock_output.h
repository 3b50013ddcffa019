#pragma once

// The editors' lock and the lock on a value's bytes: waiting for them,
// giving up on them, passing over holders that may not write the file.

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "config_tool/edit/config_edit.h"
#include "config_tool/output/tool_names.h"

// That `command` waits for a lock another holds: "another editor (process
// 4242, 'flock') holds the editors' lock on the file: set waits for it, at
// most 10 seconds".
std::string EditWaitText(const EditWait& wait, ToolCommand command = ToolCommand::kSet);

// That `command` did not get the lock: "another editor (...) held the
// editors' lock on the file for 10 seconds; set gave up: nothing written
// (--wait SECONDS sets how long set waits)".
std::string GaveUpText(const EditWait& wait, ToolCommand command);

// That set went on although processes that may not write the file held
// the editors' lock: "process 4242 ('flock') of user 65534 ('nobody') holds
// the editors' lock on the file but may not write the file, ...", or
// "process 4242 ('sh') of user 65534 ('nobody') and process 4243 ('sleep')
// of user 65534 ('nobody') hold the editors' lock on the file but none of
// them may write the file, ...". `holders` is not empty.
std::string LockPassedOverText(const std::vector<LockHolder>& holders);
// The same as a warning on standard error, said whether set then failed or
// not.
void WriteLockPassedOver(std::ostream& err, const std::string& file, const std::vector<LockHolder>& holders);

// "user 1001 ('sec1')", "user 4242" where the system has no name for it.
std::string UserText(std::int64_t user, const std::string& name);
