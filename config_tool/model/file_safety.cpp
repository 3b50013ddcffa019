/*
 * Merges whole-file safety notes into a listing whose notes are already in line order.
 */
#include "config_tool/model/file_safety.h"

#include <utility>
#include <vector>

#include "platform/files/platform_files.h"

void AddFileSafetyNotes(const std::string& path, int descriptor, RecordListing* listing) {
    // In line order: those on the whole file (line 0) first.
    std::vector<Note> added;
    for (const std::string& leftover : PlatformFindLeftoverReplacements(path.c_str())) {
        Note note{NoteKind::kLeftoverTemporary, 0};
        note.path = leftover;
        added.push_back(std::move(note));
    }
    if (listing->firstSecretLine > 0) {
        Note note{NoteKind::kSecretReadable, listing->firstSecretLine};
        note.exposure = PlatformFileExposure(descriptor);
        note.key = listing->firstSecretKey;
        // The secret note is kept only when the platform reports some exposure other than kNone.
        if (note.exposure.kind != ReadExposure::kNone) added.push_back(std::move(note));
    }
    if (added.empty()) return;
    std::vector<Note> notes;
    notes.reserve(listing->notes.size() + added.size());
    auto next = listing->notes.begin();
    for (Note& note : added) {
        for (; next != listing->notes.end() && next->line <= note.line; ++next) notes.push_back(std::move(*next));
        notes.push_back(std::move(note));
    }
    for (; next != listing->notes.end(); ++next) notes.push_back(std::move(*next));
    listing->notes = std::move(notes);
}
