// The emulated PC: the devices the game drives, as one module-wide object.
// Hosts reach it only through the Machine their calls are given: they deliver
// input with its member functions and present its screen; the platform and
// mouse operations work on it.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <limits>
#include <string>

#include "platform/dirty_region.h"

namespace bke {

class Host;

// Screen memory of the 640 by 480 graphics screen with its 16-entry palette.
struct GraphicsScreen {
  static constexpr int kWidth = 640;
  static constexpr int kHeight = 480;
  std::array<uint8_t, kWidth * kHeight> pixels{};  // palette indices 0..15
  // Colour values red + 256 * green + 65536 * blue, 6 bits a component.
  std::array<int32_t, 16> palette{};
  // Bumped by every change of pixels or palette, so a host presents only a
  // picture that has changed.
  uint32_t version = 0;
  // What changed since the host last showed the picture; the host clears it.
  // A palette or mode change marks the whole picture.
  DirtyRegion dirty;
};

// The 80 by 25 text screen of the closing screen.
struct TextScreen {
  static constexpr int kColumns = 80;
  static constexpr int kRows = 25;
  struct Cell {
    uint8_t ch = ' ';
    uint8_t colour = 7;
  };
  std::array<Cell, kColumns * kRows> cells{};
  int row = 1;  // text cursor, counted from 1
  int column = 1;
  int lastRowWritten = 0;  // the lowest row that any text has reached
};

// One change of the mouse buttons, with the pointer's place at that moment.
struct ButtonChange {
  uint16_t buttons = 0;
  int16_t x = 0, y = 0;
};

// The mouse driver's own state.
struct MouseDevice {
  // What the driver reports (functions 3 and 5): the pointer's place and the
  // buttons as of the last change it handed out, or as they are now once it
  // has caught up with every change.
  int16_t x = 320;  // the driver centres the pointer when it is set up
  int16_t y = 240;
  uint16_t buttons = 0;  // bit 0 left, bit 1 right, bit 2 middle
  int visibility = -1;   // the pointer shows while this is 0

  // Where the pointer is now, and the newest button change the host has
  // delivered (whether or not it found room in `changes`).
  int16_t pointerX = 320, pointerY = 240;
  ButtonChange latest;

  // Button changes the host has seen and the driver has not yet handed out;
  // function 5 takes one per call. They are kept only while the game idles
  // in a loop that polls the mouse: as designed, such a loop polls without
  // pause and sees every change as it comes, so a press and a release that
  // arrive between two of its polls are both seen, each at the place where
  // it was made. Changes that arrive while the game does anything else (a
  // sound, a winning bar, a match-end screen) leave only the buttons as they
  // are when it polls again: a click made meanwhile is not seen, a button
  // still held is seen down. Sixteen changes are eight clicks, far more than
  // a hand makes between two polls; a change beyond that is dropped, as a
  // key is beyond the keyboard buffer's fifteen.
  static constexpr size_t kChangeQueueSize = 16;
  std::deque<ButtonChange> changes;
  // Changes that arrive now go into `changes`: the game idles in a loop that
  // may poll the mouse.
  bool keepingChanges = true;
  // The game has asked the driver for the buttons or the place (function 3
  // or 5) since it last waited.
  bool readSinceWait = false;
  // The last call of function 5 handed out a change: the driver reports its
  // place until a call finds no change waiting.
  bool holdingChange = false;
  // Function 5 has handed out a change since the last keyboard poll. The
  // polling loop acts on that change now, so that keyboard poll must not
  // idle: it would sleep until the next input before the loop saw it.
  bool changeHandedOut = false;
  uint16_t leftPresses = 0;  // presses of the left button since function 5 last asked
  int16_t lastPressX = 0;
  int16_t lastPressY = 0;

  // A change waits for function 5 (a queued one, or the catch-up after
  // dropped ones).
  bool ChangePending() const { return !changes.empty() || buttons != latest.buttons; }

  // The game begins a wait, in which the host may deliver input: the idle
  // of a polling loop (`idle`), or a wait that paces a tone. Changes kept
  // during the wait before stay only when the game has read the mouse since
  // then, which makes that wait a polling loop's (the rule that makes an
  // idle wait for the next clock tick when its loop read the clock); a tone
  // is never waited for inside such a loop.
  void BeginWait(bool idle);
};

struct Machine {
  Host* host = nullptr;

  bool textMode = true;  // the program starts on the DOS text screen
  int drawColour = 15;
  GraphicsScreen screen;
  TextScreen text;

  // The PC keyboard buffer holds 15 keys; one more is dropped. An entry is
  // one character, or code 0 followed by the PC scan code.
  static constexpr size_t kKeyboardBufferSize = 15;
  std::deque<std::string> keys;

  MouseDevice mouse;

  double toneEnd = 0;  // host time at which the last tone started ends

  // The clock has been read since the last idle poll: the polling loop
  // depends on time, so its idle must end at the next clock tick, or at
  // its deadline's tick in a loop that ends by the clock.
  bool clockRead = false;
  // The host time of the tick that ends the polling loop now running by
  // the clock (a ClockDeadline), or -infinity outside such a loop.
  double clockDeadline = -std::numeric_limits<double>::infinity();

  uint32_t seed = 327680;  // 24 bits; 050000 hexadecimal at program start

  std::string commandLine;  // the program's arguments joined by single blanks
  std::string programDir;   // where the executable lies, for finding data files
  std::string dataDir;      // the installed data directory

  bool quitRequested = false;  // window closed, SIGINT or SIGTERM

  // Input from the real machine, delivered by a host.
  // A key typed by the user, dropped when the buffer is full.
  void PushKey(const std::string& key);
  // The pointer moved (clamped to the screen).
  void MovePointer(int x, int y);
  // The buttons changed to `state` where the pointer is now; the change is
  // kept for the driver while the game idles in a polling loop and its
  // queue has room.
  void ChangeButtons(uint16_t state);
  // The user asked to end the game: the next wait unwinds to the closing screen.
  void RequestQuit() { quitRequested = true; }
};

extern Machine machine;

// Puts every device back to its state at program start, driven by `host`.
void ResetMachine(Host& host);

}  // namespace bke
