#include "command_arguments.h"
#include "commands.h"
#include "explanation_output.h"
#include "launch_explanation.h"
#include "tool_status.h"

int RunExplainCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    // Every argument list is one the launcher can be given. The launcher's
    // arguments may look like options themselves, so explain's own options
    // come first and the first other argument (or "--") ends them.
    bool json = false;
    bool utf8 = false;
    bool showSecrets = false;
    std::size_t first = 0;
    for (; first < arguments.size(); ++first) {
        if (arguments[first] == "--json") {
            json = true;
        } else if (arguments[first] == "--utf8") {
            utf8 = true;
        } else if (arguments[first] == "--show-secrets") {
            showSecrets = true;
        } else {
            if (arguments[first] == "--") ++first;
            break;
        }
    }
    ChooseOutputText(json || utf8, out, err);
    const LaunchExplanation explanation =
        ExplainLaunch(std::vector<std::string>(arguments.begin() + static_cast<long>(first), arguments.end()));
    out << (json ? ExplanationJson(explanation, showSecrets) : ExplanationText(explanation, showSecrets));
    return explanation.status.value_or(kLaunchCannotBeTold);
}
