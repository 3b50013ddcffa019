/*
 * Holds vestropa-config's command table and the three ways of reading it. Each CommandEntry pairs
 * a ToolCommand with its name, its operand synopsis, two operand counts (1 and 2 for set's "FILE"
 * and "[--] [VALUE]"; explain's static_cast<std::size_t>(-1) is the largest size_t), two flags, an
 * OperandPaths kind, a help paragraph and its handler. Only explain and set carry a second,
 * Windows help text. The rows stand in ToolCommand order, so an enum value is also its row's
 * index. CommandTable hands out the whole table, CommandEntryOf reaches a row by its enum, and
 * FindCommand finds one by the name typed on the command line.
 */
#include "config_tool/commands/tool_commands.h"

#include <algorithm>

#include "config_tool/commands/commands.h"

namespace {

// The Windows build's words where the paragraphs name what Windows has
// not: /proc and FIFOs, modes and ACL entries, set-user-ID programs, paths
// others control, POSIX quoting.
constexpr char kWindowsExplain[] = R"(      What VESTROPA would do, run here with these arguments, and why: the
      configuration file (kept or replaced, or why it does not open), the
      record it takes, the database system and its program, whether that
      program exists and Windows can start it (or why not), and the command
      line it would get. Ends with the status the launcher would end with
      (0, 1 or 99), or 3 where that cannot be told (a pipe or a device the
      launcher would read, a program this user cannot read, a kind of
      program Windows could not be asked about). Its own options come
      first; the first other argument, or "--", ends them. An unknown
      --WORD there is wrong usage: "--" passes a launcher argument that
      begins with "--".
)";

// Set's Windows help follows the POSIX text in kCommands except where the platform differs. It
// says console for terminal, characters for control bytes, attributes or security for mode, ACL
// and extended attributes, and folder for directory. It drops the refusals the Windows text does
// not name: immutable or append-only files, read-only mounts and paths others control. It also
// drops the lock held only by readers, the line on signals and the warning on non-ASCII values
// without --code-page. A change to set that both platforms share belongs in both strings, which
// keep the same six-space indent and closing line end.
constexpr char kWindowsSet[] = R"(      Writes VALUE, enciphered, into the selected record's value field;
      every other byte stays as it is. Without VALUE it is read from
      standard input with --stdin (one line), or asked for twice at the
      console without being shown. Prints the record, the old and the new
      value and, for the launcher's record, the program it will start; then
      "value set: replaced" or "value set: written in place", or
      "unchanged" (the field holds VALUE's encipherment already: the file is
      untouched).
      Refused, the file unchanged, with the reason:
        a value the launcher could not read back (too long for its line, a
          line break, a record without a line end or an empty key field);
        a record whose lines pair otherwise than they look (a blank or
          over-long line before it): mend the file first;
        on the launcher's record, a value that names no program (empty,
          \ / :, control characters, < > " | ? *, a blank at its start or
          end) unless --allow-no-program;
        a read-only file unless --force (it stays read-only); a file this
          user may not write;
        a file with more than one name (hard links) unless
          --break-hard-links (the other names keep the old value), or it
          is written in place (below: then under every name);
        attributes or security the replacement cannot be given;
        another editor holding the lock for longer than --wait (Windows
          names no holder: every lock is waited for).
      Where the folder takes no replacement from this user, the value is
      written in place, under the editors' lock: the report says so, and
      what a program reading the file at that instant read (the old or the
      new bytes of the record; where the length changes, the rest of the
      file moving). A shorter value fills the old one's blocks, zero bytes
      after it, so nothing moves; a longer one reserves its room first and
      is refused with more than 1 MiB after it; a failure puts the old
      bytes back.
      An empty line on standard input, or an empty answer, is an empty
      value only with --allow-empty. A value that is MSSQL but for its
      letter case gets a warning: only MSSQL maps to SQLSERVER; so does a
      value with control characters, and one of another record with a blank
      at its start or end. Once the value is set, the replacements that
      killed sets left beside the file (NAME.vestropa-config-NNN.tmp, which no
      live set holds locked) are removed, and the report says so.
)";

// The commands, each with its handler and whether it edits the file; in
// the order of ToolCommand, which --help and the completion keep.
constexpr CommandEntry kCommands[] = {
    {ToolCommand::kExplain, CommandName(ToolCommand::kExplain), "", "[--] ARG1 ARG2 ARG3 ...", 0,
     static_cast<std::size_t>(-1), true, false, OperandPaths::kEvery,
     R"(      What VESTROPA would do, run here with these arguments, and why: the
      configuration file (kept or replaced, or why it does not open), the
      record it takes, the database system and its program, whether that
      program exists and the system can start it (or why not), and the
      command line it would get. Ends with the status the launcher would end
      with (0, 1 or 99), or 3 where that cannot be told (a FIFO, a device or
      a file of /proc or /sys the launcher would read, a program this user
      cannot read, a kind of program the system could not be asked about).
      Its own options come first; the first other argument, or "--", ends
      them. An unknown --WORD there is wrong usage: "--" passes a launcher
      argument that begins with "--".
)",
     kWindowsExplain, RunExplainCommand},
    {ToolCommand::kShow, CommandName(ToolCommand::kShow), "FILE", "", 1, 1, false, false, OperandPaths::kFirst,
     R"(      Every record in file order, its value deciphered, printed as it is
      read, then notes on the lines the launcher reads otherwise than they
      look; a run of empty records alike is one line with its count. A
      secret's value is masked (see Secrets). Status 0.
)",
     "", RunShowCommand},
    {ToolCommand::kCheck, CommandName(ToolCommand::kCheck), "FILE", "", 1, 1, false, false, OperandPaths::kFirst,
     R"(      Whether the launcher reads a database system it can start a program
      for: the record it takes, the program, and every problem with its
      line (no such record, an empty value or one that is no encipherment,
      a name no program has, UTF-16 or [section]/key=value files, lines
      that shift the pairing, CR-only line ends, text after 0x1A, zero
      bytes, a last line without line end). Oddities the launcher reads past
      (characters after a value's blocks) are notes that leave it usable;
      so are a file of secrets that someone beyond its owner and group may
      read, and replacements killed sets left beside it (with its values).
      Status 0 usable, 1 not usable, 3 the file cannot be read.
)",
     "", RunCheckCommand},
    {ToolCommand::kGet, CommandName(ToolCommand::kGet), "FILE", "", 1, 1, false, false, OperandPaths::kFirst,
     R"(      The deciphered value of the selected record as it is, unquoted, a
      secret's too (the request names the record). Warns on standard error
      when the value is not what a usable file holds, and when the record
      looks meant to be the launcher's but the launcher reads another.
)",
     "", RunGetCommand},
    {ToolCommand::kSet, CommandName(ToolCommand::kSet), "FILE", "[--] [VALUE]", 1, 2, false, true, OperandPaths::kFirst,
     R"(      Writes VALUE, enciphered, into the selected record's value field;
      every other byte stays as it is. Without VALUE it is read from
      standard input with --stdin (one line), or asked for twice at the
      terminal without being shown. Prints the record, the old and the
      new value and, for the launcher's record, the program it will start;
      then "value set: replaced" or "value set: written in place", or
      "unchanged" (the field holds VALUE's encipherment already: the file is
      untouched).
      Refused, the file unchanged, with the reason:
        a value the launcher could not read back (too long for its line, a
          line break, a record without a line end or an empty key field);
        a record whose lines pair otherwise than they look (a blank or
          over-long line before it): mend the file first;
        on the launcher's record, a value that names no program (empty,
          \ / :, control bytes, < > " | ? *, a blank at its start or end)
          unless --allow-no-program;
        a read-only file unless --force (it stays read-only); a file this
          user may not write;
        an immutable or append-only file (lsattr shows i or a; chattr -i
          or -a lifts it), a file on a read-only file system (the mount
          named): root too, whatever --force says;
        a file with more than one name (hard links) unless
          --break-hard-links (the other names keep the old value), or it
          is written in place (below: then under every name);
        metadata the replacement cannot be given (mode, ACL, extended
          attributes);
        a path others control (POSIX), judged by the way, never by the
          file at its end: a step from a directory of a user other than
          root and you into another user's entry; a directory on the way
          (not sticky) that another user than root, its owner and you may
          change (all, a group, an ACL entry); a link followed that
          belongs to neither root, you nor its directory's owner, or
          another user's link to a file neither theirs nor in their
          directory; such a user could steer the edit elsewhere, unless
          --allow-unsafe-path (a team member trusts its set-group-ID team
          directory);
        another editor holding the lock for longer than --wait: a process
          that holds it through a descriptor open for writing, or that may
          write the file (a set-user-ID program as the user who started
          it); a lock that only readers hold is passed over, with a warning
          naming them (on Windows, which names no holder, every lock is
          waited for).
      Where this user may write the file but a replacement could not keep
      its owner and group (a team's shared file), or the directory takes no
      replacement, the value is written in place, under the editors' lock:
      the report says so, and what a program reading the file at that instant
      read (the old or the new bytes of the record; where the length
      changes, the rest of the file moving). A shorter value fills the old
      one's blocks, zero bytes after it, so nothing moves; a longer one
      reserves its room first and is refused with more than 1 MiB after
      it; a failure puts the old bytes back. A signal waits for the report.
      An empty line on standard input, or an empty answer, is an empty
      value only with --allow-empty. A value that is MSSQL but for
      its letter case gets a warning: only MSSQL maps to SQLSERVER; so does a
      value with control characters, and one of another record with a blank
      at its start or end. On POSIX,
      a value outside ASCII without --code-page gets a warning: its bytes are
      stored as given, and a Windows launcher reads them in its ANSI code
      page. Once the value is set, the replacements that killed sets left
      beside the file (NAME.vestropa-config-NNN.tmp, which no live set holds
      locked) are removed, and the report says so.
)",
     kWindowsSet, RunSetCommand},
    {ToolCommand::kAdd, CommandName(ToolCommand::kAdd), "FILE", "[--] [VALUE]", 1, 2, false, true, OperandPaths::kFirst,
     R"(      Appends a record at the end of the file: its head line ";SECTION;" and
      its entry line "NUMBER;KEY;HEX", VALUE enciphered, in the file's own
      line ends (a line end first where the last line has none). VALUE is
      taken as set takes it (--stdin, or asked for twice at the terminal).
      Prints the record and how it reached the file; where no earlier record
      is the launcher's and this one matches its request (key DB_SYSTEM or
      number 0), says that it is the launcher's record now and which program
      the launcher starts. Refused, the file unchanged: a record with this
      section and key exists (set changes it); an empty field, or one with
      ";", a line break or a zero byte; lines longer than the launcher reads;
      a file whose text ends at a 0x1A, or whose last line is a head line
      without its entry line (the new lines would pair otherwise than they
      look); as the launcher's record, a value that names no program unless
      --allow-no-program. Otherwise as set: the lock, the replacement or the
      write in place, the refusals of the file and its path.
)",
     "", RunAddCommand},
    {ToolCommand::kRemove, CommandName(ToolCommand::kRemove), "FILE", "", 1, 1, false, true, OperandPaths::kFirst,
     R"(      Removes the selected record (selected as set selects it): its head
      line and its entry line, line ends included; every other byte stays.
      Prints the record and how the file changed. Refused, the file
      unchanged: no record selected; a record whose lines pair otherwise
      than they look; the launcher's record where the record the launcher
      reads without it names no program, or there is none, unless
      --allow-no-program (the message says which record the launcher reads
      without it). Otherwise as
      set: the lock, the replacement or the write in place, the refusals of the
      file and its path.
)",
     "", RunRemoveCommand},
    {ToolCommand::kEncipher, CommandName(ToolCommand::kEncipher), "", "[--] [TEXT]", 0, 1, false, false,
     OperandPaths::kNone,
     R"(      TEXT as the file holds a value: upper-case hexadecimal text of
      8-byte blocks; with --stdin TEXT is read from standard input (one
      line). Warns when TEXT holds a line end, which no record's value can
      hold.
)",
     "", RunEncipherCommand},
    {ToolCommand::kDecipher, CommandName(ToolCommand::kDecipher), "HEX", "", 1, 1, false, false, OperandPaths::kNone,
     R"(      A value field as the launcher reads it: an empty HEX as the line feed
      after an empty field, printed as it is, as get prints it (--quote:
      shell-quoted where it holds bytes that would not show). Warns when HEX
      is empty or not the encipherment of a value.
)",
     "", RunDecipherCommand},
};

// Ties the table's length to kToolCommandCount, so a ToolCommand without a row, or a row without a
// command, fails to compile. It checks only the count, not the order. CommandEntryOf depends on
// that order, and it is kept by hand; each row's first field names its command, so a row out of
// place can be seen there.
static_assert(std::size(kCommands) == kToolCommandCount);

}  // namespace

// The span views the static array itself, so it stays valid for the whole run and lists the nine
// commands in ToolCommand order, explain first and decipher last, the order that --help and the
// completion keep.
std::span<const CommandEntry> CommandTable() { return kCommands; }

// Casts the enum to its underlying value and indexes the array with no bound check. The
// precondition is that `command` is one of the ToolCommand enumerators below kToolCommandCount,
// each with its row at its own position.
const CommandEntry& CommandEntryOf(ToolCommand command) { return kCommands[static_cast<std::size_t>(command)]; }

// Matches the exact name. A string_view compares character by character, so "Show" or "show "
// finds nothing. The scan runs over the nine rows in order, and the first row whose name matches
// is the one returned.
const CommandEntry* FindCommand(std::string_view name) {
    const auto* found = std::find_if(std::begin(kCommands), std::end(kCommands),
                                     [&](const CommandEntry& entry) { return entry.name == name; });
    // std::find_if gives the end iterator when no row matches, and that becomes the null that
    // callers test for an unknown command. A pointer that is not null points into the static
    // table, so it stays valid for the whole run and is never freed.
    return found == std::end(kCommands) ? nullptr : found;
}
