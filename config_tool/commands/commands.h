#pragma once

#include <ostream>
#include <string>
#include <vector>

// The commands of vestropa-config, each given the arguments after its own
// name; each returns the exit status.
int RunExplainCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);
int RunShowCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);
int RunCheckCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);
int RunGetCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);
int RunSetCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);
int RunAddCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);
int RunRemoveCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);
int RunEncipherCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);
int RunDecipherCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);
