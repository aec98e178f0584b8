#include "host/desktop/quit_watchdog.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <ctime>
#include <mutex>
#include <system_error>
#include <thread>

#include "host/desktop/terminal_output.h"
#include "host/desktop/write_all.h"

namespace bke {

namespace {

// Who writes the closing screen: the game is still running, it has ended
// (its status in gameStatus), or one of the two threads has claimed the
// writing.
enum Phase : int { kPlaying, kEnded, kWriting };

volatile std::sig_atomic_t signalled = 0;
int signalPipe[2] = {-1, -1};
std::atomic<int> phase{kPlaying};
std::atomic<int> gameStatus{0};
std::atomic<double> gameEndedAt{0};  // CLOCK_MONOTONIC seconds
bool outputClosed = false;
TextScreen madeAhead;
// The text screen the game ended with; set before `phase` says so.
const TextScreen* gameText = &madeAhead;
std::mutex wakeLock;
std::function<void()> hostWake;

void OnQuitSignal(int) {
  const int saved = errno;
  signalled = 1;
  // The pipe is never read: once written, it stays readable. A full pipe
  // (thousands of signals) is full enough.
  const char byte = 'q';
  [[maybe_unused]] const ssize_t n = ::write(signalPipe[1], &byte, 1);
  errno = saved;
}

double Seconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

void SleepFor(double seconds) {
  if (seconds <= 0) return;
  timespec left{static_cast<time_t>(seconds),
                static_cast<long>((seconds - static_cast<time_t>(seconds)) * 1e9)};
  while (::nanosleep(&left, &left) != 0 && errno == EINTR) {
  }
}

[[noreturn]] void Block() {
  for (;;) ::pause();
}

void Watch() {
  pollfd quit{signalPipe[0], POLLIN, 0};
  while (::poll(&quit, 1, -1) <= 0) {
  }
  {
    std::lock_guard<std::mutex> lock(wakeLock);
    try {
      if (hostWake) std::thread(hostWake).detach();
    } catch (const std::system_error&) {
      // No thread to spare: the host sees the signal at its next look.
    }
  }
  SleepFor(kQuitGrace);
  constexpr const char* kSaid = "bke: the display does not answer; ending without it\n";
  int seen = kPlaying;
  if (phase.compare_exchange_strong(seen, kWriting)) {
    // The game never reached its closing screen: stuck in the window system.
    WriteAll(STDERR_FILENO, kSaid);
    ::_exit(WriteClosingScreen(0, outputClosed, madeAhead));
  }
  if (seen == kEnded) {
    // The game has written its closing screen and the host is closing (the
    // last sound heard out, up to 0.3 s, then the window): as long again
    // from the game's end.
    SleepFor(gameEndedAt + kQuitGrace - Seconds());
    int ended = kEnded;
    if (phase.compare_exchange_strong(ended, kWriting)) {
      WriteAll(STDERR_FILENO, kSaid);
      ::_exit(WriteClosingScreen(gameStatus, outputClosed, *gameText));
    }
  }
  // The main thread is writing the closing screen: a moment more for a slow
  // terminal, then the program ends as the game did.
  SleepFor(kQuitGrace);
  ::_exit(gameStatus);
}

}  // namespace

void StartQuitWatchdog(bool outputWasClosed, const TextScreen& closingScreen) {
  outputClosed = outputWasClosed;
  madeAhead = closingScreen;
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

void SetQuitWake(std::function<void()> wake) {
  std::lock_guard<std::mutex> lock(wakeLock);
  hostWake = std::move(wake);
}

void GameEnded(int status, const TextScreen& text) {
  gameStatus = status;
  gameText = &text;
  gameEndedAt = Seconds();
  int expected = kPlaying;
  if (!phase.compare_exchange_strong(expected, kEnded)) Block();
}

int FinishProgram(int status) {
  int expected = kEnded;
  if (!phase.compare_exchange_strong(expected, kWriting)) Block();
  return WriteClosingScreen(status, outputClosed, *gameText);
}

}  // namespace bke
