#include "platform_conventions.h"

const CommandLineConventions kPlatformConventions = CommandLineConventions::kWindows;
