#include "config_tool/cli/command_arguments.h"
#include "config_tool/cli/tool_status.h"
#include "config_tool/commands/commands.h"
#include "config_tool/model/launch_explanation.h"
#include "config_tool/output/explanation_output.h"
#include "config_tool/output/messages.h"
#include "platform/console/output_text.h"

int RunExplainCommand(const CommandArguments& parsed, std::ostream& out, std::ostream& /*err*/) {
    // Every argument list is one the launcher can be given: explain's own
    // options come first, and the first other argument ends them.
    const LaunchExplanation explanation = ExplainLaunch(parsed.operands);
    // The report is for people: a path or a name with a character the
    // output's code page lacks is shown with a stand-in, not dropped.
    if (!parsed.json) AskForStandIns(out, LackingCharacterText);
    out << (parsed.json ? ExplanationJson(explanation, parsed.showSecrets)
                        : ExplanationText(explanation, parsed.showSecrets));
    return explanation.status.value_or(kLaunchCannotBeTold);
}
