#pragma once

// The standard streams of vestropa-config. standard_streams_posix.cpp or
// standard_streams_win32.cpp supplies it.

// A standard stream the caller closed (`>&-`) leaves its number free, and
// the next file opened would take it: a report meant for standard output
// would go into that file. Holds every closed one with a stream that cannot
// be written (POSIX: /dev/null, opened for reading only), so writes to it
// still fail, with the system's reason. Call first thing in main.
void PlatformHoldClosedStandardStreams();
