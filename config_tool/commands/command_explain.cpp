#include "command_arguments.h"
#include "commands.h"
#include "explanation_output.h"
#include "launch_explanation.h"
#include "messages.h"
#include "output_text.h"
#include "tool_status.h"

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
