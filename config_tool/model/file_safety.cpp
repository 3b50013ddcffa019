#include "file_safety.h"

#include <algorithm>
#include <utility>
#include <vector>

void AddFileSafetyNotes(int descriptor, RecordListing* listing) {
    if (listing->firstSecretLine == 0) return;
    Note note{NoteKind::kSecretReadable, listing->firstSecretLine};
    note.exposure = PlatformFileExposure(descriptor);
    note.key = listing->firstSecretKey;
    if (note.exposure.kind == ReadExposure::kNone) return;
    std::vector<Note>& notes = listing->notes;
    const auto at = std::find_if(notes.begin(), notes.end(), [&](const Note& other) { return other.line > note.line; });
    notes.insert(at, std::move(note));
}
