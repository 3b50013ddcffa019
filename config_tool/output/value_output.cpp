#include "value_output.h"

#include <vector>

#include "display_text.h"
#include "json_writer.h"
#include "note_output.h"
#include "record_output.h"

void WriteValue(std::ostream& out, const FileRecord& record, const std::string& value,
                const std::optional<Note>& warning, bool json) {
    if (!json) {
        // As it is, for scripts, whatever it holds: a warning on standard
        // error tells of control characters.
        out << FileTextForDisplay(value) << "\n";
        return;
    }
    std::string text = "{";
    AppendJsonMember(&text, "record", RecordJson(record, value, true));
    AppendJsonMember(&text, "notes", NotesJson(warning ? std::vector<Note>{*warning} : std::vector<Note>{}));
    out << text << "}\n";
}
