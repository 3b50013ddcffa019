#include "command_arguments.h"
#include "commands.h"
#include "explanation_output.h"
#include "launch_explanation.h"
#include "tool_status.h"

int RunExplainCommand(const CommandArguments& parsed, std::ostream& out, std::ostream& /*err*/) {
    // Every argument list is one the launcher can be given: explain's own
    // options come first, and the first other argument ends them.
    const LaunchExplanation explanation = ExplainLaunch(parsed.operands);
    out << (parsed.json ? ExplanationJson(explanation, parsed.showSecrets)
                        : ExplanationText(explanation, parsed.showSecrets));
    return explanation.status.value_or(kLaunchCannotBeTold);
}
