/*
 * Reads an environment variable with getenv and copies its bytes as they are.
 */
#include <cstdlib>

#include "platform/console/environment.h"

bool PlatformEnvironmentText(const char* name, std::string* value) {
    const char* text = std::getenv(name);
    if (text == nullptr) return false;
    *value = text;
    return true;
}
