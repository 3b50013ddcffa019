/*
 * Turns a PathHazard, found on the way to the file being edited, into the sentence that refuses
 * the write. The sentence names the directory or link, who controls it, what they could do, and a
 * shell command that removes the hazard. UnsafePathText builds the shared phrases first, then each
 * hazard kind picks its own text and cure. GroupText and AclQualifier only format an id and its
 * name, and paths go through QuoteText so that a cure can be pasted into the shell.
 */
#include "config_tool/output/unsafe_path_output.h"

#include "config_tool/output/lock_output.h"
#include "config_tool/output/shell_quoting.h"
#include "config_tool/output/tool_names.h"

namespace {

// "group 4343 ('team')", "group 4343" where the system has no name for it.
std::string GroupText(std::int64_t group, const std::string& name) {
    return "group " + std::to_string(group) + (name.empty() ? "" : " (" + QuoteText(name) + ")");
}

// A user or group as setfacl takes it: its name, else its number.
std::string AclQualifier(std::int64_t id, const std::string& name) { return name.empty() ? std::to_string(id) : name; }

}  // namespace

// Which directory or link others control, who, what they could do, and
// what makes the way safe.
std::string UnsafePathText(const PathHazard& hazard) {
    const std::string user = UserText(hazard.user, hazard.userName);
    const std::string path = QuoteText(hazard.path);
    const std::string directory = "the directory " + path + " on the way to it ";
    const std::string steers = " could put another directory in its way and steer the edit to a file of their choosing";
    // A negative user means the hazard names no member, so the sentence says the members cannot be
    // told instead of naming one.
    const std::string members = hazard.user < 0
                                    ? "the system does not tell its members"
                                    : user + ", who is not root, the directory's owner or you, is one of them";
    std::string text;
    std::string cure;
    switch (hazard.kind) {
        // This kind has two forms. Through a link, the link's owner could repoint it. Otherwise
        // the entry `path` is reached from another user's directory, and that user could swap the
        // entry.
        case PathHazardKind::kOwnerChange: {
            const std::string owner = UserText(hazard.directoryOwner, hazard.directoryOwnerName);
            if (hazard.throughLink) {
                text = "the symbolic link " + QuoteText(hazard.directory) + " on the way to it belongs to " + owner +
                       ", who is not root or you, and leads out of that user's own entries: that user could point "
                       "it at a file of their choosing and steer the edit there";
                cure = "replace it by a link of root's, or name the file by its own path";
                break;
            }
            text = path + " on the way to it belongs to " + user + ", but is reached from the directory " +
                   QuoteText(hazard.directory) + " of " + owner +
                   ", who is not root or you: that user could put an entry of their own in its place and steer the "
                   "edit to a file of their choosing";
            // The cure names the holding directory, not `path`, because that directory's owner is
            // the one who could replace the entry.
            cure = "give " + QuoteText(hazard.directory) + " to root";
            break;
        }
        case PathHazardKind::kWritableByAll:
            text = directory + "is writable by every user and not sticky: any of them" + steers;
            // Either cure is enough: without o+w others cannot add entries, and in a sticky
            // directory only an entry's owner may remove or rename it.
            cure = "chmod o-w " + path + ", or make it sticky: chmod +t " + path;
            break;
        case PathHazardKind::kWritableByGroup:
            text = directory + "is writable by " + GroupText(hazard.group, hazard.groupName) + " and not sticky, and " +
                   members + ": they" + steers;
            cure = "chmod g-w " + path +
                   ", or keep only root and its owner in the group (a user removed from a group "
                   "keeps it in processes that still run)";
            break;
        case PathHazardKind::kWritableByAclUser:
            text = directory + "has an access control list entry that lets " + user + " write it, who is not root, " +
                   "the directory's owner or you: that user" + steers;
            // setfacl -x drops only that entry; where the system knows no name, AclQualifier
            // writes the number, as in u:1001.
            cure = "setfacl -x u:" + AclQualifier(hazard.user, hazard.userName) + " " + path;
            break;
        case PathHazardKind::kWritableByAclGroup:
            text = directory + "has an access control list entry that lets " +
                   GroupText(hazard.group, hazard.groupName) + " write it, and " + members + ": they" + steers;
            cure = "setfacl -x g:" + AclQualifier(hazard.group, hazard.groupName) + " " + path;
            break;
        // Without the list no single entry can be named, so the cure only points to getfacl.
        case PathHazardKind::kAclUnknown:
            text = directory + "has an access control list the system does not hand out, so who may change it " +
                   "cannot be told";
            cure = "see getfacl " + path;
            break;
        case PathHazardKind::kLinkOwner:
            text = "the symbolic link " + path + " on the way to it belongs to " + user +
                   ", who is not root, you or the owner of the directory that holds it, " +
                   UserText(hazard.directoryOwner, hazard.directoryOwnerName) +
                   ": that user could point it at a file of their choosing and steer the edit there";
            cure = "replace it by a link of root's";
            break;
        // kNone leaves text and cure empty, so the result holds only the fixed ending.
        case PathHazardKind::kNone: break;
    }
    // Every kind ends alike: "; nothing written (cure; or --allow-unsafe-path edits through it all
    // the same)". The option's spelling comes from tool_names, so it matches the command table.
    return text + "; nothing written (" + cure + "; or " + OptionText(ToolOption::kAllowUnsafePath) +
           " edits through it all the same)";
}
