#include "config_tool/model/record_removal_plan.h"

#include "config_tool/model/line_form.h"
#include "config_tool/model/record_stream.h"
#include "config_tool/model/value_cipher.h"
#include "config_tool/model/value_problems.h"

namespace {

bool Refuse(EditRefusal* refusal, EditRefusalKind kind, long line = 0) {
    refusal->kind = kind;
    refusal->line = line;
    return false;
}

// The launcher's record in the file without the removed bytes.
void LaunchersRecordAfter(const ByteRanges& file, RecordRemoval* removal) {
    const ByteSplice& splice = removal->splice;
    SplicedStream without{file, &splice, 0};
    RecordStream stream;
    StartRecordStream(&stream, ReadFrom(&without));
    const Selection after = SelectRecord(&stream, RecordSelector{});
    if (after.found) {
        removal->launchersRecordAfter = after.record;
        removal->launchersValueAfter = DecipherRecordValue(after.record.hexValue);
    }
    removal->variantProgramAfter = VariantProgramFor(removal->launchersValueAfter);
}

// The record the launcher reads after the removal, its lines as the file
// holds them before it: those after the two removed lines stand two
// lines further on.
FileRecord LinesBeforeRemoval(FileRecord after, long removedHeadLine) {
    if (after.headLine >= removedHeadLine) {
        after.headLine += 2;
        after.entryLine += 2;
    }
    return after;
}

}  // namespace

bool PlanRecordRemoval(const ByteRanges& file, const RecordSelector& selector, const ValueEditOptions& options,
                       RecordRemoval* removal, EditRefusal* refusal) {
    *removal = RecordRemoval{};
    RangeStream bytes{file, 0};
    RecordStream stream;
    StartRecordStream(&stream, ReadFrom(&bytes));
    refusal->selection = SelectRecord(&stream, selector);
    const Selection& selection = refusal->selection;
    if (!selection.found) return Refuse(refusal, EditRefusalKind::kNoRecord);
    removal->record = selection.record;
    removal->value = DecipherRecordValue(selection.record.hexValue);

    // Only two whole lines that pair as they look come out without moving
    // the pairing of the lines after them.
    const TracedLine& entry = RecentLine(stream, 0);
    const TracedLine& head = RecentLine(stream, 1);
    if (HeadLineIsRest(stream) || EntryLineIsRest(stream)) {
        return Refuse(refusal, EditRefusalKind::kPairedAcrossLongLine, head.lineNumber);
    }
    if (IsCutShort(entry, file)) {
        return Refuse(refusal, EditRefusalKind::kEntryLineTooLong, entry.lineNumber);
    }
    removal->shiftedPairing = LooksShifted(head.text, entry.text);
    if (removal->shiftedPairing) return Refuse(refusal, EditRefusalKind::kShiftedPairing, selection.shift.line);

    removal->splice.offset = head.begin;
    removal->splice.bytes.clear();
    removal->splice.replaced.assign(static_cast<std::size_t>(entry.end - head.begin), '\0');
    if (ReadRange(file, head.begin, reinterpret_cast<unsigned char*>(removal->splice.replaced.data()),
                  removal->splice.replaced.size()) != static_cast<long>(removal->splice.replaced.size())) {
        return Refuse(refusal, EditRefusalKind::kEntryLineNotInBytes, entry.lineNumber);
    }
    if (!removal->record.isLaunchersRecord) return true;
    LaunchersRecordAfter(file, removal);
    // Judged, as a new value is, by the record the launcher reads next.
    const std::optional<FileRecord>& after = removal->launchersRecordAfter;
    const NameProblem problem = after ? ProgramNameProblem(removal->launchersValueAfter) : NameProblem::kEmpty;
    if (options.allowNoProgram || !RefusesName(problem)) return true;
    refusal->name = problem;
    refusal->launchersRecordAfter =
        after ? std::optional(LinesBeforeRemoval(*after, removal->record.headLine)) : std::nullopt;
    refusal->launchersValueAfter = removal->launchersValueAfter;
    refusal->variantProgramAfter = removal->variantProgramAfter;
    return Refuse(refusal, EditRefusalKind::kRemovesLaunchersRecord, removal->record.headLine);
}
