#include "platform/console/standard_streams.h"

// Handles are not numbers handed out lowest first: a closed standard handle
// is never given to a file opened later.
void PlatformHoldClosedStandardStreams() {}
