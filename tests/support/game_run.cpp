/*
 * Queues timed keys and clicks on the scripted host, then runs the whole game against them; Play
 * returns only when the game ends or the host throws ScriptEnded.
 */
#include "support/game_run.h"

#include "font/font.h"
#include "game/program.h"
#include "platform/machine.h"
#include "state/game_state.h"

namespace bke {

double Moves(ScriptedHost& host, double at, const std::string& cells, bool keys) {
  for (char c : cells) {
    const int n = c - '0';
    if (keys) {
      host.Type(at, std::string(1, c));
    } else {
      host.Click(at, CellX(n), CellY(n));
    }
    at += 1;
  }
  // One second after the last move, so that another call can carry on from there: three cells from
  // 10 return 13.
  return at;
}

void FlowTest::SetUp() {
  ScriptedMachine::SetUp();
  ResetGameState();
  for (auto& g : glyphs) g.clear();
  machine.programDir = BKE_SOURCE_DIR "/data";
}

int FlowTest::Play(double endAt) {
  host.EndAt(endAt);
  try {
    return RunBke();
  } catch (const ScriptEnded&) {
    return -1;
  }
}

void FlowTest::ToMatch(const std::string& choice) {
  host.Type(0.5, " ");
  host.Type(1, "s");
  host.Type(2, choice);
}

}  // namespace bke
