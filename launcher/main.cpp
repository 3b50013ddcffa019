/*
 * Runs the launcher on argv, with PlatformIsLeadByte telling the double-byte lead bytes.
 */
#include "launcher.h"
#include "platform.h"

int main(int argc, char* argv[]) { RunLauncher(argc, argv, PlatformIsLeadByte); }
