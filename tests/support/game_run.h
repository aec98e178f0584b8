// Runs the real game from Start-up on the scripted host, with a script of
// timed keys and clicks and probes that look at the game on the way.
#pragma once

#include <deque>
#include <string>

#include "host/scripted/scripted_host.h"
#include "platform/machine.h"
#include "state/game_state.h"  // what the probes of a game run look at
#include "support/board_text.h"
#include "support/fixtures.h"
#include "support/scripted_random.h"

namespace bke {

// The centre of cell n (1 to 9) on the screen, for clicks.
inline int CellX(int n) { return 119 * ((n - 1) % 3 + 1) + 163; }
inline int CellY(int n) { return 119 * ((n - 1) / 3 + 1) - 10; }

// Plays the cells in turn, one a second from `at`, by clicks or by digit keys.
double Moves(ScriptedHost& host, double at, const std::string& cells, bool keys);

// A fresh machine and game state, no font loaded yet, the data files in
// data/ of the source tree.
class FlowTest : public ScriptedMachine {
 protected:
  void SetUp() override;

  // Runs the game until it ends (its exit status) or until the script has
  // run out at `endAt` (-1).
  int Play(double endAt);

  // Numbers that NextRandom hands out in turn; one more fails the test.
  void Draws(const std::deque<float>& values) { draws.Load(values); }

  // From the title to the playing screen of a match: a key ends the title
  // at 0.5 s, "s" chooses SPELEN at 1 s, `choice` the game type at 2 s.
  // The coin toss and its wait are over by 10 s.
  void ToMatch(const std::string& choice);

  ScriptedRandom draws;
};

}  // namespace bke
