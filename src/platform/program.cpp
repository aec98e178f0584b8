/*
 * Ends the program by throwing ProgramEnd instead of calling exit, and keeps an error report on
 * the terminal until a key arrives.
 */
#include "platform/program.h"

#include <termios.h>
#include <unistd.h>

#include <cstdio>

namespace bke {

void EndProgram() { throw ProgramEnd{0}; }

void ReportError(const PlatformError& error) {
  std::fprintf(stderr, "%s in %s\nHit any key to return to system\n", error.message.c_str(),
               error.place.c_str());
  std::fflush(stderr);
  if (!::isatty(STDIN_FILENO)) return;
  // One key, unbuffered, after dropping whatever was typed before.
  termios saved;
  if (::tcgetattr(STDIN_FILENO, &saved) != 0) return;
  termios raw = saved;
  // Without ICANON, read returns before Enter is pressed; VMIN 1 with VTIME 0 makes it wait for
  // one byte with no timeout.
  raw.c_lflag &= ~(ICANON | ECHO);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  ::tcsetattr(STDIN_FILENO, TCSANOW, &raw);
  ::tcflush(STDIN_FILENO, TCIFLUSH);
  char c;
  [[maybe_unused]] ssize_t got = ::read(STDIN_FILENO, &c, 1);
  ::tcsetattr(STDIN_FILENO, TCSANOW, &saved);
}

}  // namespace bke
