#include "platform/files/replacement_cleanup_posix.h"

#include "platform/files/platform_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <iterator>

namespace {

constexpr int kCleanupSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// Read by the handler: set and cleared only while the signals are blocked.
volatile int g_directory = -1;
const char* volatile g_replacement = nullptr;
struct sigaction g_previousActions[std::size(kCleanupSignals)];

// Interrupts held after a change until the report is written.
bool g_holdAfterChanges = false;
bool g_holding = false;
sigset_t g_maskBeforeHolding;

void RemoveReplacementAndDie(int signal) {
    if (g_replacement != nullptr) unlinkat(g_directory, g_replacement, 0);
    struct sigaction fallback = {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    sigaction(signal, &fallback, nullptr);
    // Blocked while this handler runs: delivered, with the default action,
    // when it returns.
    raise(signal);
}

sigset_t CleanupSignalSet() {
    sigset_t set;
    sigemptyset(&set);
    for (const int signal : kCleanupSignals) sigaddset(&set, signal);
    return set;
}

}  // namespace

void BlockCleanupSignals(sigset_t* previous) {
    const sigset_t set = CleanupSignalSet();
    sigprocmask(SIG_BLOCK, &set, previous);
}

void RestoreCleanupSignals(const sigset_t* previous) { sigprocmask(SIG_SETMASK, previous, nullptr); }

void HoldOrRestoreCleanupSignals(const sigset_t* previous) {
    if (!g_holdAfterChanges) {
        RestoreCleanupSignals(previous);
        return;
    }
    if (!g_holding) g_maskBeforeHolding = *previous;
    g_holding = true;
}

void PlatformHoldInterruptsAfterChanges() { g_holdAfterChanges = true; }

void PlatformReleaseHeldInterrupts() {
    if (!g_holding) return;
    g_holding = false;
    // A signal that came meanwhile is delivered here, with the action the
    // program had for it: by default the process ends by it.
    sigprocmask(SIG_SETMASK, &g_maskBeforeHolding, nullptr);
}

void RegisterReplacementFile(int directory, const char* name) {
    g_directory = directory;
    g_replacement = name;
    struct sigaction action = {};
    action.sa_handler = RemoveReplacementAndDie;
    action.sa_mask = CleanupSignalSet();
    for (std::size_t i = 0; i < std::size(kCleanupSignals); ++i) {
        sigaction(kCleanupSignals[i], nullptr, &g_previousActions[i]);
        // A signal the caller ignores (nohup, a background job) stays ignored.
        if (g_previousActions[i].sa_handler != SIG_IGN) sigaction(kCleanupSignals[i], &action, nullptr);
    }
}

void ForgetReplacementFile() {
    for (std::size_t i = 0; i < std::size(kCleanupSignals); ++i) {
        sigaction(kCleanupSignals[i], &g_previousActions[i], nullptr);
    }
    g_replacement = nullptr;
}
