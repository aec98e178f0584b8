// Runs the real game from Start-up on the scripted host, with a script of
// timed keys and clicks and probes that look at the game on the way.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <string>

#include "font/font.h"
#include "game/program.h"
#include "host/scripted/scripted_host.h"
#include "platform/machine.h"
#include "platform/random_test_seam.h"
#include "state/game_state.h"

namespace bke {

// The centre of a cell on the screen, for clicks.
inline int CellX(int cell) { return 119 * ((cell - 1) % 3 + 1) + 163; }
inline int CellY(int cell) { return 119 * ((cell - 1) / 3 + 1) - 10; }

inline std::string Board(const char* cells) {  // "x" player 1, "o" player 2, "." empty
  std::string b(9, '\0');
  for (int i = 0; i < 9; ++i) b[i] = cells[i] == 'x' ? 1 : cells[i] == 'o' ? 2 : 0;
  return b;
}

// Plays the cells in turn, one a second from `at`, by clicks or by digit keys.
inline double Moves(ScriptedHost& host, double at, const std::string& cells, bool keys) {
  for (char c : cells) {
    const int cell = c - '0';
    if (keys) {
      host.Type(at, std::string(1, c));
    } else {
      host.Click(at, CellX(cell), CellY(cell));
    }
    at += 1;
  }
  return at;
}

class FlowTest : public ::testing::Test {
 protected:
  // Also called again by tests that run several cases, each on a fresh host.
  void SetUp() override {
    host = ScriptedHost{};
    ResetMachine(host);
    ResetGameState();
    for (auto& g : glyphs) g.clear();
    machine.programDir = BKE_SOURCE_DIR "/data";
  }
  void TearDown() override { SetRandomSource({}); }

  // Runs the game until it ends (its exit status) or until the script has
  // run out at `endAt` (-1).
  int Play(double endAt) {
    host.EndAt(endAt);
    try {
      return RunBke();
    } catch (const ScriptEnded&) {
      return -1;
    }
  }

  // Numbers that NextRandom hands out in turn; past the end the test fails.
  void Draws(std::deque<float> values) {
    draws = std::move(values);
    SetRandomSource([this] {
      if (draws.empty()) {
        ADD_FAILURE() << "more random numbers drawn than scripted";
        return 0.0f;
      }
      const float r = draws.front();
      draws.pop_front();
      return r;
    });
  }

  // The palette index of a pixel.
  static int Pixel(int x, int y) { return machine.screen.pixels[y * 640 + x]; }

  // From the title to the playing screen of a match: a key ends the title
  // at 0.5 s, "s" chooses SPELEN at 1 s, `choice` the game type at 2 s.
  // The coin toss and its wait are over by 10 s.
  void ToMatch(const std::string& choice) {
    host.Type(0.5, " ");
    host.Type(1, "s");
    host.Type(2, choice);
  }

  ScriptedHost host;
  std::deque<float> draws;
};

}  // namespace bke
