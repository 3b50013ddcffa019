#include "launcher/launcher.h"
#include "platform/launcher/platform.h"

// The arguments are bytes as given; they are the internal text as they are.
int main(int argc, char* argv[]) { RunLauncher(argc, argv, PlatformIsInternalLeadByte); }
