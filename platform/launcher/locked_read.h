#pragma once

// A read that meets a byte-range lock. Windows locks are mandatory: while
// another program holds a lock on bytes of a file (vestropa-config does,
// for the moment of one write, when it writes a value in place), a read of
// them fails with ERROR_LOCK_VIOLATION instead of waiting. The launcher
// tries such a read again. Portable, so that it is tested everywhere: the
// system's read and pause come in as functions.

// One try of a read: the count read (0 at the end of the file) or -1, and
// whether it failed for a lock on the bytes.
struct ReadAttempt {
    long count;
    bool lockViolation;
};

// Pauses between the tries, and how many: a second in all, far longer than
// the lock of one write is held.
inline constexpr unsigned kLockedReadPauseMilliseconds = 10;
inline constexpr unsigned kLockedReadPauses = 100;

// Calls `read(context)` until it reads or fails for another reason than a
// lock, calling `pause(kLockedReadPauseMilliseconds)` before each try
// again, kLockedReadPauses times at most. Returns the last try's count: -1
// when the bytes stayed locked, as any failed read.
long ReadRetryingLockedBytes(ReadAttempt (*read)(void* context), void (*pause)(unsigned milliseconds), void* context);
