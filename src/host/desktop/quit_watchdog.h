// SIGINT and SIGTERM for the whole run, and a watchdog that keeps a display
// which stops answering (an X server stopped, a dead SSH link) from holding
// the program past them.
//
// A signal asks the game to end as EINDE does: the host looks at
// QuitSignalled() whenever it handles events and wakes from its waits on
// QuitSignalFd(). The game then writes its closing screen and the program
// ends with status 0. But a call into the window system can block for good
// (XOpenDisplay at the start, SDL_DestroyWindow at the end, any request
// once the connection's buffer is full), and no signal brings it back. So a
// thread of its own watches: when the game has not ended kQuitGrace after a
// signal, or the program kQuitGrace after the game's end (time enough to
// hear out the last sound and close the window), it writes the closing
// screen itself (the game's own when it has one, else the one made ahead)
// and ends the process.
#pragma once

#include <functional>

#include "platform/machine.h"

namespace bke {

inline constexpr double kQuitGrace = 0.5;  // seconds

// Call in main before anything slow: from here on SIGPIPE is ignored
// (a reader that has gone away gives EPIPE instead, which each writer
// handles) and SIGINT and SIGTERM are caught (unless they were ignored when
// the program started: then they stay so). `outputWasClosed` as
// OpenMissingStandardDescriptors said; `closingScreen` is the text screen
// of the closing screen, for a game stuck before it could write its own.
void StartQuitWatchdog(bool outputWasClosed, const TextScreen& closingScreen);

// Whether SIGINT or SIGTERM has come.
bool QuitSignalled();
// A descriptor that is readable once SIGINT or SIGTERM has come, and stays
// so: a wait that polls it wakes whichever thread the signal reached.
int QuitSignalFd();
// Called by the watchdog, on a thread of its own, when a signal has come:
// wakes a host that waits inside its window system. It may block; the
// watchdog does not wait for it.
void SetQuitWake(std::function<void()> wake);

// The game has ended with `status`, its closing screen (if any) in `text`,
// which stays as it is from now on; the host closes next. Returns only when
// the watchdog has not taken over.
void GameEnded(int status, const TextScreen& text);

// Writes the closing screen to standard output, unless the watchdog is
// doing it, and gives the exit status (as WriteClosingScreen does).
int FinishProgram(int status);

}  // namespace bke
