/*
 * Picks the Windows command-line conventions for the build that links this file.
 */
#include "platform/console/platform_conventions.h"

const CommandLineConventions kPlatformConventions = CommandLineConventions::kWindows;
