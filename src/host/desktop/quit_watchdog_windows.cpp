// Ctrl+C, Ctrl+Break and the closing of the console for the whole run on
// Windows, and the watchdog behind them (quit_watchdog.h). Windows runs a
// console's control handler on a thread of its own, so the handler itself
// is the watchdog: it asks the game to end, wakes the host, and ends the
// process when the game or the program has not ended in time.
#include <windows.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <system_error>
#include <thread>

#include "host/desktop/quit_watchdog.h"
#include "host/desktop/terminal_output.h"

namespace bke {

namespace {

enum Phase : int { kPlaying, kEnded, kWriting };

std::atomic<bool> signalled{false};
std::atomic<int> phase{kPlaying};
std::atomic<int> gameStatus{0};
std::atomic<double> gameEndedAt{0};
bool outputClosed = false;
TextScreen madeAhead;
const TextScreen* gameText = &madeAhead;
std::mutex wakeLock;
std::function<void()> hostWake;

double Seconds() { return static_cast<double>(GetTickCount64()) / 1000.0; }

void SleepFor(double seconds) {
  if (seconds > 0) Sleep(static_cast<DWORD>(seconds * 1000.0 + 0.5));
}

[[noreturn]] void Block() {
  for (;;) Sleep(INFINITE);
}

[[noreturn]] void EndWith(int status) {
  std::fflush(stdout);
  std::fflush(stderr);
  std::_Exit(status);
}

BOOL WINAPI OnControl(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT && event != CTRL_CLOSE_EVENT) return FALSE;
  if (signalled.exchange(true)) Block();  // the first one watches
  {
    std::lock_guard<std::mutex> lock(wakeLock);
    try {
      if (hostWake) std::thread(hostWake).detach();
    } catch (const std::system_error&) {
      // No thread to spare: the host sees the request at its next look.
    }
  }
  SleepFor(kQuitGrace);
  constexpr const char* kSaid = "bke: the display does not answer; ending without it\n";
  int seen = kPlaying;
  if (phase.compare_exchange_strong(seen, kWriting)) {
    std::fputs(kSaid, stderr);
    EndWith(WriteClosingScreen(0, outputClosed, madeAhead));
  }
  if (seen == kEnded) {
    SleepFor(gameEndedAt + kQuitGrace - Seconds());
    int ended = kEnded;
    if (phase.compare_exchange_strong(ended, kWriting)) {
      std::fputs(kSaid, stderr);
      EndWith(WriteClosingScreen(gameStatus, outputClosed, *gameText));
    }
  }
  // The main thread is writing the closing screen: a moment more.
  SleepFor(kQuitGrace);
  EndWith(gameStatus);
}

}  // namespace

void StartQuitWatchdog(bool outputWasClosed, const TextScreen& closingScreen) {
  outputClosed = outputWasClosed;
  madeAhead = closingScreen;
  SetConsoleCtrlHandler(OnControl, TRUE);
}

bool QuitSignalled() { return signalled; }

// Nothing to poll on Windows: the handler wakes the host itself.
int QuitSignalFd() { return -1; }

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
