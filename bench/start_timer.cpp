// Times starts of the launcher against direct starts of the variant program
// it starts, paired and alternating, and reports the medians, their ratio
// and the launcher's maximum resident memory.
//
//   vestropa_start_timer RUNS LAUNCHER VARIANT [ARGUMENT...]
//
// Run it in the working directory the launcher expects (the variant program
// and the configuration file reachable from there). A launcher start is
// timed from its spawn until it has ended, which is what a caller waits for:
// the launcher ends once the variant program has been created. The variant
// program it leaves behind is collected afterwards (this process is its
// subreaper), outside the timed span, so the next start never overlaps it.
// A direct start is timed from the spawn of the variant program until it
// has ended. Both get the same arguments.
//
// Memory is measured apart, in untimed starts: the peak resident set
// (VmHWM) of the launcher's own image, read while the process stops at its
// exit under ptrace. The rusage maximum of a spawned child would not do: it
// counts the memory of the parent that spawned it, as it stood at the spawn.
//
// Linux only: it needs PR_SET_CHILD_SUBREAPER, ptrace and /proc.

#include <spawn.h>
#include <sys/prctl.h>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

// POSIX leaves this declaration to the program.
extern char** environ;  // NOLINT(readability-redundant-declaration)

namespace {

double Now() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

struct Start {
    double micros;  // from the spawn until the process has ended
};

// Waits for every child left, the launcher's orphaned variant programs
// among them. False when one of them ended other than with status 0.
bool CollectOrphans() {
    bool clean = true;
    int status;
    while (waitpid(-1, &status, 0) > 0) clean = clean && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return clean;
}

bool TimeStart(char* const argv[], Start* start) {
    pid_t child;
    const double begin = Now();
    if (posix_spawn(&child, argv[0], nullptr, nullptr, argv, environ) != 0) return false;
    int status;
    if (waitpid(child, &status, 0) != child) return false;
    start->micros = Now() - begin;
    return CollectOrphans() && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The "VmHWM" of /proc/PID/status in KiB, or -1.
long PeakResidentKiB(pid_t pid) {
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/status", static_cast<int>(pid));
    FILE* file = std::fopen(path, "r");
    if (file == nullptr) return -1;
    long peak = -1;
    char line[256];
    while (std::fgets(line, sizeof line, file) != nullptr) {
        if (std::strncmp(line, "VmHWM:", 6) == 0) peak = std::strtol(line + 6, nullptr, 10);
    }
    std::fclose(file);
    return peak;
}

// Runs argv once under ptrace and returns its peak resident set in KiB,
// read at its exit, or -1.
long MeasurePeakResident(char* const argv[]) {
    const pid_t child = fork();
    if (child == 0) {
        ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
        execve(argv[0], argv, environ);
        _exit(127);
    }
    long peak = -1;
    int status;
    // The first stop is the one after execve; then run on to the exit stop.
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFSTOPPED(status)) return -1;
    ptrace(PTRACE_SETOPTIONS, child, nullptr, PTRACE_O_TRACEEXIT);
    ptrace(PTRACE_CONT, child, nullptr, nullptr);
    while (waitpid(child, &status, 0) == child && WIFSTOPPED(status)) {
        if (status >> 8 == (SIGTRAP | (PTRACE_EVENT_EXIT << 8))) peak = PeakResidentKiB(child);
        const int signal = WSTOPSIG(status) == SIGTRAP ? 0 : WSTOPSIG(status);
        // ptrace takes the signal to deliver in its pointer argument.
        ptrace(PTRACE_CONT, child, nullptr,
               reinterpret_cast<void*>(static_cast<long>(signal)));  // NOLINT(performance-no-int-to-ptr)
    }
    return CollectOrphans() && WIFEXITED(status) && WEXITSTATUS(status) == 0 ? peak : -1;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s RUNS LAUNCHER VARIANT [ARGUMENT...]\n", argv[0]);
        return 2;
    }
    const long runs = std::strtol(argv[1], nullptr, 10);
    if (runs < 1 || prctl(PR_SET_CHILD_SUBREAPER, 1) != 0) {
        std::fprintf(stderr, "start_timer: need RUNS >= 1 and a Linux kernel\n");
        return 2;
    }
    // Both command lines: argument 0 is the program, then the same arguments.
    std::vector<char*> launcher = {argv[2]};
    std::vector<char*> direct = {argv[3]};
    for (int i = 4; i < argc; ++i) {
        launcher.push_back(argv[i]);
        direct.push_back(argv[i]);
    }
    launcher.push_back(nullptr);
    direct.push_back(nullptr);

    std::vector<double> launcherMicros;
    std::vector<double> directMicros;
    // A few unmeasured pairs first: page cache and branch predictors warm.
    for (long run = -5; run < runs; ++run) {
        Start viaLauncher;
        Start directly;
        // Alternating which goes first cancels any advantage of the order.
        const bool launcherFirst = run % 2 == 0;
        bool ok;
        if (launcherFirst) {
            ok = TimeStart(launcher.data(), &viaLauncher) && TimeStart(direct.data(), &directly);
        } else {
            ok = TimeStart(direct.data(), &directly) && TimeStart(launcher.data(), &viaLauncher);
        }
        if (!ok) {
            std::fprintf(stderr, "start_timer: a start failed or ended with a status other than 0\n");
            return 1;
        }
        if (run < 0) continue;
        launcherMicros.push_back(viaLauncher.micros);
        directMicros.push_back(directly.micros);
    }
    long launcherMaxRss = 0;
    long directMaxRss = 0;
    for (int run = 0; run < 10; ++run) {
        launcherMaxRss = std::max(launcherMaxRss, MeasurePeakResident(launcher.data()));
        directMaxRss = std::max(directMaxRss, MeasurePeakResident(direct.data()));
    }
    if (launcherMaxRss <= 0 || directMaxRss <= 0) {
        std::fprintf(stderr, "start_timer: cannot read the peak resident set under ptrace\n");
        return 1;
    }

    const double launcherMedian = Median(launcherMicros);
    const double directMedian = Median(directMicros);
    std::printf("starts:                %ld paired, alternating\n", runs);
    std::printf("launcher start median: %.1f us\n", launcherMedian);
    std::printf("direct start median:   %.1f us\n", directMedian);
    std::printf("ratio of the medians:  %.2f  (goal <= 1.5: %s)\n", launcherMedian / directMedian,
                launcherMedian / directMedian <= 1.5 ? "met" : "MISSED");
    std::printf("launcher max resident: %ld KiB = %.2f MiB  (goal <= 0.75 MiB: %s)\n", launcherMaxRss,
                static_cast<double>(launcherMaxRss) / 1024, launcherMaxRss <= 768 ? "met" : "MISSED");
    std::printf("variant max resident:  %ld KiB (the static no-op program, for comparison)\n", directMaxRss);
    return 0;
}
