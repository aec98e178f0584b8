#include "host/desktop/quit_watchdog.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <system_error>
#include <thread>

#include "host/desktop/quit_ending.h"

namespace bke {

namespace {

volatile std::sig_atomic_t signalled = 0;
int signalPipe[2] = {-1, -1};

void OnQuitSignal(int) {
  const int saved = errno;
  signalled = 1;
  // The pipe is never read: once written, it stays readable. A full pipe
  // (thousands of signals) is full enough.
  const char byte = 'q';
  [[maybe_unused]] const ssize_t n = ::write(signalPipe[1], &byte, 1);
  errno = saved;
}

void Watch() {
  pollfd quit{signalPipe[0], POLLIN, 0};
  while (::poll(&quit, 1, -1) <= 0) {
  }
  EndAfterQuitRequest();
}

}  // namespace

void StartQuitWatchdog(bool outputWasClosed, const TextScreen& closingScreen) {
  KeepClosingScreenAhead(outputWasClosed, closingScreen);
  std::signal(SIGPIPE, SIG_IGN);
  if (::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;  // SIG_DFL stays: still an end
  struct sigaction action {};
  action.sa_handler = OnQuitSignal;
  sigemptyset(&action.sa_mask);
  // No SA_RESTART, as SDL's own handlers had none: a blocking read (the
  // error report's "Hit any key") ends with EINTR and the program goes on
  // to its end, the terminal put back as it was.
  action.sa_flags = 0;
  // The watchdog takes no signal: they go to the threads that wait for them.
  sigset_t all, mask;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, &mask);
  try {
    std::thread(Watch).detach();
  } catch (const std::system_error&) {
    // No watchdog: the signals still end the game, unless the display hangs.
  }
  pthread_sigmask(SIG_SETMASK, &mask, nullptr);
  for (const int signal : {SIGINT, SIGTERM}) {
    // One that the parent ignores stays ignored, as for a job that a shell
    // script starts in the background.
    struct sigaction inherited {};
    if (::sigaction(signal, nullptr, &inherited) == 0 && inherited.sa_handler == SIG_IGN) continue;
    ::sigaction(signal, &action, nullptr);
  }
}

bool QuitSignalled() { return signalled != 0; }

int QuitSignalFd() { return signalPipe[0]; }

}  // namespace bke
