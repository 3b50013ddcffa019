#include <sys/resource.h>
#include <termios.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/prctl.h>
#endif

#include <cerrno>
#include <csignal>
#include <cstring>

#include "platform/console/secret_input.h"
#include "platform/text/system_message.h"

namespace {

// The terminal's settings while echo is off, for the signal handler.
struct termios g_echoing;
volatile sig_atomic_t g_echoOff = 0;

void RestoreEchoAndDie(int signal) {
    if (g_echoOff != 0) tcsetattr(STDIN_FILENO, TCSAFLUSH, &g_echoing);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

}  // namespace

bool PlatformReadStandardInput(std::string* text, bool /*utf8: bytes are taken as they are*/, std::string* reason) {
    text->clear();
    char buffer[4096];
    while (text->size() <= kStandardInputLimit) {
        const ssize_t count = read(STDIN_FILENO, buffer, sizeof buffer);
        if (count > 0) {
            text->append(buffer, static_cast<std::size_t>(count));
        } else if (count == 0) {
            return true;
        } else if (errno != EINTR) {
            *reason = SystemMessageInSentence(std::strerror(errno));
            return false;
        }
    }
    text->resize(kStandardInputLimit + 1);
    return true;
}

HiddenInput PlatformReadHiddenLine(const char* prompt, std::string* line) {
    if (isatty(STDIN_FILENO) == 0) return HiddenInput::kNoTerminal;
    struct termios hidden;
    if (tcgetattr(STDIN_FILENO, &g_echoing) != 0) return HiddenInput::kFailed;
    hidden = g_echoing;
    hidden.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    hidden.c_lflag |= ECHONL;
    void (*previous[3])(int);
    const int signals[3] = {SIGINT, SIGTERM, SIGHUP};
    for (int i = 0; i < 3; ++i) previous[i] = std::signal(signals[i], RestoreEchoAndDie);
    g_echoOff = 1;
    bool read = tcsetattr(STDIN_FILENO, TCSAFLUSH, &hidden) == 0;
    if (read) {
        // A prompt that cannot be shown does not keep the answer from being read.
        [[maybe_unused]] const ssize_t shown = write(STDERR_FILENO, prompt, std::strlen(prompt));
        line->clear();
        for (char c = 0;;) {
            const ssize_t count = ::read(STDIN_FILENO, &c, 1);
            if (count < 0 && errno == EINTR) continue;
            if (count <= 0) {
                read = count == 0 && !line->empty();
                break;
            }
            if (c == '\n') break;
            *line += c;
        }
    }
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &g_echoing);
    g_echoOff = 0;
    for (int i = 0; i < 3; ++i) std::signal(signals[i], previous[i]);
    return read ? HiddenInput::kRead : HiddenInput::kFailed;
}

void PlatformKeepSecretsOutOfDumps() {
#ifdef __linux__
    // A core limit of 0 does not hold where the kernel hands cores to a
    // program (core_pattern "|..."); not being dumpable does.
    prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
#else
    const struct rlimit none = {0, 0};
    setrlimit(RLIMIT_CORE, &none);
#endif
}
