#include "host/desktop/quit_ending.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <system_error>
#include <thread>

#include "host/desktop/quit_watchdog.h"
#include "host/desktop/terminal_output.h"
#include "host/desktop/write_all.h"

namespace bke {

namespace {

// Who writes the closing screen: the game is still running, it has ended
// (its status in gameStatus), or one of the two threads has claimed the
// writing.
enum Phase : int { kPlaying, kEnded, kWriting };

std::atomic<int> phase{kPlaying};
std::atomic<int> gameStatus{0};
std::atomic<double> gameEndedAt{0};  // Seconds()
bool outputClosed = false;
TextScreen madeAhead;
// The text screen the game ended with; set before `phase` says so.
const TextScreen* gameText = &madeAhead;
std::mutex wakeLock;
std::function<void()> hostWake;

double Seconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void SleepFor(double seconds) {
  if (seconds > 0) std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

// No exit handlers, no stdio: the main thread may be stuck holding a lock
// of either. What is written goes straight to its descriptor.
[[noreturn]] void EndWith(int status) { std::_Exit(status); }

}  // namespace

void KeepClosingScreenAhead(bool outputWasClosed, const TextScreen& closingScreen) {
  outputClosed = outputWasClosed;
  madeAhead = closingScreen;
}

void BlockForGood() {
  for (;;) std::this_thread::sleep_for(std::chrono::hours(1));
}

void EndAfterQuitRequest() {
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
    // The game never reached its closing screen: stuck in the window system.
    WriteAll(2, kSaid);
    EndWith(WriteClosingScreen(0, outputClosed, madeAhead));
  }
  if (seen == kEnded) {
    // The game has written its closing screen and the host is closing (the
    // last sound heard out, up to 0.3 s, then the window): as long again
    // from the game's end.
    SleepFor(gameEndedAt + kQuitGrace - Seconds());
    int ended = kEnded;
    if (phase.compare_exchange_strong(ended, kWriting)) {
      WriteAll(2, kSaid);
      EndWith(WriteClosingScreen(gameStatus, outputClosed, *gameText));
    }
  }
  // The main thread is writing the closing screen: a moment more for a slow
  // terminal, then the program ends as the game did.
  SleepFor(kQuitGrace);
  EndWith(gameStatus);
}

void SetQuitWake(std::function<void()> wake) {
  std::lock_guard<std::mutex> lock(wakeLock);
  hostWake = std::move(wake);
}

void GameEnded(int status, const TextScreen& text) {
  gameStatus = status;
  gameText = &text;
  gameEndedAt = Seconds();
  int expected = kPlaying;
  if (!phase.compare_exchange_strong(expected, kEnded)) BlockForGood();
}

int FinishProgram(int status) {
  int expected = kEnded;
  if (!phase.compare_exchange_strong(expected, kWriting)) BlockForGood();
  return WriteClosingScreen(status, outputClosed, *gameText);
}

}  // namespace bke
