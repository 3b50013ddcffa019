/*
 * Keeps closed standard stream numbers taken, by opening /dev/null read-only into each, so later
 * opened files cannot get them.
 */
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <initializer_list>

#include "platform/console/standard_streams.h"

void PlatformHoldClosedStandardStreams() {
    for (const int stream : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        if (fcntl(stream, F_GETFD) != -1 || errno != EBADF) continue;
        // The lowest free number: the closed stream's own.
        const int held = open("/dev/null", O_RDONLY | O_NOCTTY);
        if (held >= 0 && held != stream) close(held);
    }
}
