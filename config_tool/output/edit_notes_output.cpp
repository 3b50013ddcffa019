#include "config_tool/output/edit_notes_output.h"

#include "config_tool/output/json_writer.h"
#include "config_tool/output/lock_output.h"
#include "config_tool/output/note_output.h"
#include "config_tool/output/shell_quoting.h"

namespace {

// Linux lists trusted.* attributes only to a process with CAP_SYS_ADMIN.
std::string UnseenAttributesText(bool dryRun) {
    return std::string("the replacement ") + (dryRun ? "would lack" : "lacks") +
           " any trusted.* extended attributes the file had: this user cannot see them (only a process with "
           "CAP_SYS_ADMIN can), so they cannot be carried over";
}

std::string LeftoverText(const std::string& path, bool dryRun) {
    const std::string what = "a replacement that a set killed before it ended left beside the file";
    return dryRun ? QuoteText(path) + " is " + what + ": set removes it (a dry run does not)"
                  : "removed " + QuoteText(path) + ", " + what;
}

}  // namespace

void AppendEditNotesJson(std::string* notes, const ConfigEditResult& result) {
    if (!result.lockPassedOver.empty()) {
        AppendJsonElement(notes, NoteJson("lockPassedOver", 0, nullptr, LockPassedOverText(result.lockPassedOver)));
    }
    const bool planned = result.way == ConfigEditWay::kPlannedOnly;
    if (result.unseenAttributesDropped) {
        AppendJsonElement(notes, NoteJson("unseenAttributesDropped", 0, nullptr, UnseenAttributesText(planned)));
    }
    for (const std::string& path : result.leftovers) {
        AppendJsonElement(notes, NoteJson(planned ? "leftoverTemporary" : "leftoverTemporaryRemoved", 0, nullptr,
                                          LeftoverText(path, planned)));
    }
}

void WriteEditNotes(std::ostream& out, const ConfigEditResult& result) {
    if (result.unseenAttributesDropped) {
        out << "note: " << UnseenAttributesText(result.way == ConfigEditWay::kPlannedOnly) << "\n";
    }
    for (const std::string& path : result.leftovers) {
        out << "note: " << LeftoverText(path, result.way == ConfigEditWay::kPlannedOnly) << "\n";
    }
}
