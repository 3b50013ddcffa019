#pragma once

// Removal of a half-made replacement file when the process is interrupted
// or terminated (SIGINT, SIGTERM, SIGHUP, SIGQUIT): the handler removes the
// file, then the process dies by the signal as it would have. POSIX builds
// only.

#include <signal.h>

// Blocks the signals above until RestoreCleanupSignals, so that a file is
// created and registered, or renamed and forgotten, as one step.
void BlockCleanupSignals(sigset_t* previous);
void RestoreCleanupSignals(const sigset_t* previous);

// In place of RestoreCleanupSignals once the file has changed: where the
// program holds interrupts after changes (PlatformHoldInterruptsAfterChanges),
// the signals stay blocked, and `previous` is what
// PlatformReleaseHeldInterrupts restores after the report; else the same
// as RestoreCleanupSignals.
void HoldOrRestoreCleanupSignals(const sigset_t* previous);

// Call with the signals blocked. The file is `name` in the open directory
// `directory`, removed through it (unlinkat): no path is looked up again.
// Both must stay valid until ForgetReplacementFile.
void RegisterReplacementFile(int directory, const char* name);
void ForgetReplacementFile();
