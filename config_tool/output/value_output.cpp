#include "value_output.h"

#include <vector>

#include "display_text.h"
#include "json_writer.h"
#include "note_output.h"
#include "record_output.h"

void WriteValue(std::ostream& out, const FileRecord& record, const std::string& value,
                const std::optional<Note>& warning, bool json) {
    if (!json) {
        // Plain text as it is, for scripts; anything else quoted, so that no
        // byte goes to the terminal unseen.
        out << PlainOrQuotedFileText(value) << "\n";
        return;
    }
    std::string text = "{";
    AppendJsonMember(&text, "record", RecordJson(record, value, true));
    AppendJsonMember(&text, "notes", NotesJson(warning ? std::vector<Note>{*warning} : std::vector<Note>{}));
    out << text << "}\n";
}
