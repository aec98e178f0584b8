// Ctrl+C, Ctrl+Break and the closing of the console for the whole run on
// Windows, and the watchdog behind them (quit_watchdog.h). Windows runs a
// console's control handler on a thread of its own, so the handler itself
// is the watchdog: it asks the game to end, wakes the host, and ends the
// process when the game or the program has not ended in time.
#include <windows.h>

#include <atomic>

#include "host/desktop/quit_ending.h"
#include "host/desktop/quit_watchdog.h"

namespace bke {

namespace {

std::atomic<bool> signalled{false};

BOOL WINAPI OnControl(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT && event != CTRL_CLOSE_EVENT) return FALSE;
  if (signalled.exchange(true)) BlockForGood();  // the first one watches
  EndAfterQuitRequest();
}

}  // namespace

void StartQuitWatchdog(bool outputWasClosed, const TextScreen& closingScreen) {
  KeepClosingScreenAhead(outputWasClosed, closingScreen);
  SetConsoleCtrlHandler(OnControl, TRUE);
}

bool QuitSignalled() { return signalled; }

// Nothing to poll on Windows: the handler wakes the host itself.
int QuitSignalFd() { return -1; }

}  // namespace bke
