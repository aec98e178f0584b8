#include "host/desktop/terminal_output.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "host/desktop/write_all.h"
#include "platform/machine.h"
#include "platform/text_screen.h"

namespace bke {

namespace {

int TerminalColumns(int fd) {
  winsize size{};
  return ::ioctl(fd, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 ? size.ws_col : 80;
}

}  // namespace

bool OpenMissingStandardDescriptors() {
  bool outputWasClosed = false;
  for (int fd = 0; fd <= 2; ++fd) {
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    if (fd == 1) outputWasClosed = true;
    // open gives the lowest free descriptor, which is this one.
    const int opened = ::open("/dev/null", O_RDWR);
    if (opened >= 0 && opened != fd) {
      ::dup2(opened, fd);
      ::close(opened);
    }
  }
  return outputWasClosed;
}

std::string FreshLine(int columns) { return std::string(columns, ' ') + "\r"; }

namespace {

// Writes `text` to standard output. A reader that has gone away (bke |
// head -1) is no failure; otherwise says what could not be written, on
// standard error, and returns false.
bool WriteStandardOutput(const std::string& text, const char* what) {
  // A reader that has gone away gives EPIPE here instead of the signal (a
  // game ignores SIGPIPE from its start: quit_watchdog.h; --help does here).
  std::signal(SIGPIPE, SIG_IGN);
  if (WriteAll(STDOUT_FILENO, text) || errno == EPIPE) return true;
  std::fprintf(stderr, "bke: cannot write %s: %s\n", what, std::strerror(errno));
  return false;
}

}  // namespace

bool TerminalHasColours(const char* term) {
  return term && *term && std::strcmp(term, "dumb") != 0;
}

int WriteText(const std::string& text, bool outputWasClosed) {
  if (outputWasClosed) {
    std::fprintf(stderr, "bke: cannot write to standard output: it is closed\n");
    return 1;
  }
  return WriteStandardOutput(text, "to standard output") ? 0 : 1;
}

int WriteClosingScreen(int status, bool outputWasClosed, const TextScreen& screen) {
  if (screen.lastRowWritten == 0) return status;
  const int failed = status == 0 ? 1 : status;
  if (outputWasClosed) {
    std::fprintf(stderr, "bke: the closing screen is lost: standard output is closed\n");
    return failed;
  }
  const bool terminal = ::isatty(STDOUT_FILENO) == 1;
  const int columns = terminal ? TerminalColumns(STDOUT_FILENO) : TextScreen::kColumns;
  std::string text = TextScreenDump(terminal && TerminalHasColours(std::getenv("TERM")), screen,
                                    static_cast<size_t>(columns));
  if (terminal) text = FreshLine(columns) + text;
  return WriteStandardOutput(text, "the closing screen") ? status : failed;
}

}  // namespace bke
