#include "config_tool/output/edit_way_output.h"

#include "config_tool/output/json_writer.h"
#include "config_tool/output/messages.h"
#include "config_tool/output/tool_names.h"

namespace {

const char* ResultName(ConfigEditWay way) {
    switch (way) {
        case ConfigEditWay::kUnchanged: return "unchanged";
        case ConfigEditWay::kPlannedOnly: return "dryRun";
        case ConfigEditWay::kReplaced: return "replaced";
        case ConfigEditWay::kWrittenInPlace: return "writtenInPlace";
    }
    return "";
}

// "the file's 2 other hard links keep the old value"
std::string OtherLinksText(std::uint64_t links, bool dryRun) {
    const bool one = links == 1;
    return "; the file's " + std::to_string(links) + (one ? " other hard link " : " other hard links ") +
           (dryRun ? "would keep"
            : one  ? "keeps"
                   : "keep") +
           " the old value";
}

std::string InPlaceText(const ConfigEditResult& result, bool dryRun) {
    std::string text = InPlaceCauseText(result.inPlace);
    if (result.inPlace == InPlaceCause::kInUse || result.inPlace == InPlaceCause::kNone) return text;
    std::string reading;
    switch (result.reading) {
        case InPlaceReading::kOldOrNew: reading = " the old or the new bytes of this record"; break;
        case InPlaceReading::kEndChanging: reading = " the file's end as it was, as it is now, or in between"; break;
        case InPlaceReading::kRestMoving: reading = " the rest of the file while it moved"; break;
    }
    return text + "; a program reading the file at that instant " + (dryRun ? "would read" : "read") + reading;
}

const char* InPlaceReadingName(InPlaceReading reading) {
    switch (reading) {
        case InPlaceReading::kOldOrNew: return "oldOrNew";
        case InPlaceReading::kEndChanging: return "endChanging";
        case InPlaceReading::kRestMoving: break;
    }
    return "restMoving";
}

std::string ResultText(const ConfigEditResult& result, std::string_view done) {
    std::string text;
    switch (result.way) {
        case ConfigEditWay::kUnchanged: return "unchanged: the record holds this value already; the file is untouched";
        case ConfigEditWay::kPlannedOnly:
            // How the real run would write.
            text = result.wouldBe == ConfigEditWay::kWrittenInPlace
                       ? "dry run: nothing written; it would write in place (" + InPlaceText(result, true) + ")"
                       : "dry run: nothing written; it would replace the file (a replacement would take the old one's "
                         "place)";
            break;
        case ConfigEditWay::kReplaced:
            text = std::string(done) + ": replaced (a replacement took the old one's place)";
            break;
        case ConfigEditWay::kWrittenInPlace:
            return std::string(done) + ": written in place (" + InPlaceText(result, false) + ")";
    }
    if (result.otherLinks > 0) text += OtherLinksText(result.otherLinks, result.way == ConfigEditWay::kPlannedOnly);
    return text;
}

const char* InPlaceCauseName(InPlaceCause cause) {
    switch (cause) {
        case InPlaceCause::kNone:
        case InPlaceCause::kInUse: return "inUse";
        case InPlaceCause::kOwnerNotKept: return "ownerNotKept";
        case InPlaceCause::kDirectoryNotWritable: break;
    }
    return "directoryNotWritable";
}

}  // namespace

std::string InPlaceCauseText(InPlaceCause cause) {
    switch (cause) {
        case InPlaceCause::kNone:
        case InPlaceCause::kInUse: break;
        case InPlaceCause::kOwnerNotKept: return "this user cannot give a replacement the file's owner and group";
        case InPlaceCause::kDirectoryNotWritable: return "the file's directory takes no replacement from this user";
    }
    return "running programs hold the file open";
}

std::string EditWayText(const ConfigEditResult& result, std::string_view done) { return ResultText(result, done); }

void AppendEditWayJson(std::string* json, const ConfigEditResult& result) {
    const ConfigEditWay way = result.way;
    const bool dryRun = way == ConfigEditWay::kPlannedOnly;
    const bool inPlace = (dryRun ? result.wouldBe : way) == ConfigEditWay::kWrittenInPlace;
    std::string& members = *json;
    AppendJsonMember(&members, "result", JsonString(ResultName(dryRun ? result.wouldBe : way)));
    AppendJsonMember(&members, "dryRun", JsonBool(dryRun));
    std::string how = "null";
    if (inPlace) {
        how = "{";
        AppendJsonMember(&how, "cause", JsonString(InPlaceCauseName(result.inPlace)));
        AppendJsonMember(&how, "reading", JsonString(InPlaceReadingName(result.reading)));
        how += "}";
    }
    AppendJsonMember(&members, "inPlace", how);
    AppendJsonMember(&members, "hardLinksKeepingOldValue", std::to_string(result.otherLinks));
}

void WriteUnreportedChange(std::ostream& err, const std::string& file, ConfigEditWay way, ToolCommand command) {
    const bool written = way == ConfigEditWay::kReplaced || way == ConfigEditWay::kWrittenInPlace;
    const char* done = command == ToolCommand::kAdd      ? "the record is added"
                       : command == ToolCommand::kRemove ? "the record is removed"
                                                         : "the value is set";
    WriteFileError(err, file,
                   std::string(written ? done : "nothing was written") + ", but the report cannot be written");
}
