// The standard handles and the closing screen on Windows. bke.exe is a
// program of the windows subsystem: started from Explorer it has no console
// and its closing screen goes nowhere; started from a console it attaches
// to that console, whose standard output and error it then uses; output
// sent to a file or a pipe goes there.
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "host/desktop/terminal_output.h"
#include "platform/machine.h"
#include "platform/text_screen.h"
#include "platform/windows_text.h"

namespace bke {

namespace {

bool Usable(HANDLE handle) { return handle != nullptr && handle != INVALID_HANDLE_VALUE; }

// Points standard output and error that lead nowhere at the console of the
// program that started this one, if it has one.
void UseParentConsole() {
  const bool output = Usable(GetStdHandle(STD_OUTPUT_HANDLE));
  const bool error = Usable(GetStdHandle(STD_ERROR_HANDLE));
  if ((output && error) || !AttachConsole(ATTACH_PARENT_PROCESS)) return;
  const HANDLE console =
      CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                  nullptr, OPEN_EXISTING, 0, nullptr);
  if (!Usable(console)) return;
  if (!output) {
    SetStdHandle(STD_OUTPUT_HANDLE, console);
    std::freopen("CONOUT$", "w", stdout);
  }
  if (!error) {
    SetStdHandle(STD_ERROR_HANDLE, console);
    std::freopen("CONOUT$", "w", stderr);
  }
}

// Writes `text` to standard output: on a console in its UTF-8 code page
// (the one it had is put back after), in colour where the console takes
// escape sequences. Nowhere to write is no failure, nor a reader gone.
bool WriteStandardOutput(const std::string& text, const char* what) {
  const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
  if (!Usable(out)) return true;
  DWORD mode = 0;
  const bool console = GetConsoleMode(out, &mode) != 0;
  const UINT codePage = console ? GetConsoleOutputCP() : 0;
  if (console) SetConsoleOutputCP(CP_UTF8);
  bool ok = true;
  for (size_t done = 0; ok && done < text.size();) {
    DWORD wrote = 0;
    ok = WriteFile(out, text.data() + done, static_cast<DWORD>(text.size() - done), &wrote,
                   nullptr) &&
         wrote > 0;
    done += wrote;
  }
  const DWORD error = ok ? 0 : GetLastError();
  if (console) SetConsoleOutputCP(codePage);
  if (ok || error == ERROR_NO_DATA || error == ERROR_BROKEN_PIPE) return true;
  std::fprintf(stderr, "bke: cannot write %s: Windows error %lu\n", what,
               static_cast<unsigned long>(error));
  return false;
}

}  // namespace

bool OpenMissingStandardDescriptors() {
  UseParentConsole();
  return false;
}

std::string FreshLine(int columns) { return std::string(columns, ' ') + "\r"; }

bool TerminalHasColours(const char* term) {
  return term && *term && std::strcmp(term, "dumb") != 0;
}

int WriteText(const std::string& text, bool) {
  return WriteStandardOutput(text, "to standard output") ? 0 : 1;
}

int WriteClosingScreen(int status, bool, const TextScreen& screen) {
  if (screen.lastRowWritten == 0) return status;
  const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
  DWORD mode = 0;
  const bool console = Usable(out) && GetConsoleMode(out, &mode) != 0;
  CONSOLE_SCREEN_BUFFER_INFO buffer{};
  int columns = TextScreen::kColumns;
  if (console && GetConsoleScreenBufferInfo(out, &buffer)) {
    columns = buffer.srWindow.Right - buffer.srWindow.Left + 1;
  }
  // Colours where the console takes escape sequences (Windows 10 and later).
  const bool colours = console && SetConsoleMode(out, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING |
                                                          ENABLE_PROCESSED_OUTPUT);
  std::string text =
      TextScreenDump(colours, screen, static_cast<size_t>(columns > 0 ? columns : 80));
  if (console) text = FreshLine(columns) + text;
  const bool ok = WriteStandardOutput(text, "the closing screen");
  if (colours) SetConsoleMode(out, mode);
  return ok ? status : (status == 0 ? 1 : status);
}

}  // namespace bke
