/*
 * Tries a read, then pauses and tries again while it fails for a byte-range lock, at most
 * kLockedReadPauses times.
 */
#include "platform/launcher/locked_read.h"

long ReadRetryingLockedBytes(ReadAttempt (*read)(void* context), void (*pause)(unsigned milliseconds), void* context) {
    ReadAttempt attempt = read(context);
    for (unsigned pauses = 0; attempt.count < 0 && attempt.lockViolation && pauses < kLockedReadPauses; ++pauses) {
        pause(kLockedReadPauseMilliseconds);
        attempt = read(context);
    }
    return attempt.count;
}
