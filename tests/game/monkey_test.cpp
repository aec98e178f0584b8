// The input monkey: a million random keys, clicks and button combinations
// over more than a hundred virtual hours, with the game state checked after
// every event. The program may end only through the closing screen; it is
// then started again on the same clock.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <string>

#include "font/font.h"
#include "game/program.h"
#include "host/scripted/scripted_host.h"
#include "platform/machine.h"
#include "state/game_state.h"

namespace bke {
namespace {

long ResidentKilobytes() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  }
  return 0;
}

class Monkey {
 public:
  explicit Monkey(ScriptedHost& host) : host_(host) {}

  // Adds the next random event after `at`; each delivered event adds one more.
  void ScheduleAfter(double at) {
    const double t = at + std::uniform_real_distribution<double>(0.05, 1.25)(rng_);
    const int kind = Pick(100);
    if (kind < 45) {
      host_.Key(t, RandomKey());
    } else if (kind < 80) {
      const auto [x, y] = RandomPoint();
      host_.Click(t, x, y);
    } else if (kind < 90) {
      const auto [x, y] = RandomPoint();
      host_.Move(t, x, y);
    } else {
      // Button combinations: right alone, left with right, several at once.
      static constexpr uint16_t kStates[] = {0, 1, 2, 3, 4, 5, 7};
      host_.Buttons(t, kStates[Pick(7)]);
    }
    ++scheduled;
    last = t;
  }

  long scheduled = 0;
  double last = 0;

 private:
  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

  std::string RandomKey() {
    static const std::string kGameKeys = "123456789sShHiIcCnNmMeE@\x1b 0x";
    static const std::string kExtended[] = {{'\0', 'K'}, {'\0', 'M'}, {'\0', 'H'},
                                            {'\0', 'P'}, {'\0', ';'}, {'\0', 'G'}};
    const int k = Pick(100);
    if (k < 70) return std::string(1, kGameKeys[Pick(static_cast<int>(kGameKeys.size()))]);
    if (k < 85) return kExtended[Pick(6)];
    return std::string(1, static_cast<char>(1 + Pick(255)));
  }

  std::pair<int, int> RandomPoint() {
    // Half of the clicks go where the game has something to hit.
    static constexpr int kHot[][2] = {{160, 250}, {400, 250}, {160, 350}, {400, 350}, {300, 200},
                                      {300, 400}, {100, 450}, {300, 365}, {50, 440},  {590, 440},
                                      {320, 440}, {282, 109}, {401, 228}, {520, 347}};
    if (Pick(2) == 0) {
      const auto& p = kHot[Pick(14)];
      return {p[0] + Pick(21) - 10, p[1] + Pick(11) - 5};
    }
    return {Pick(640), Pick(480)};
  }

  ScriptedHost& host_;
  std::mt19937 rng_{20261218};
};

void CheckState() {
  ASSERT_EQ(board.size(), 9u);
  for (char c : board) ASSERT_TRUE(c == 0 || c == 1 || c == 2);
  ASSERT_TRUE(player == 1 || player == 2);
  for (int16_t s : {score1, score2}) {
    ASSERT_TRUE(s >= 0 && s <= 320 && s % 10 == 0) << s;
  }
  ASSERT_TRUE(gameType == 0 || gameType == 1);
  ASSERT_LE(machine.mouse.visibility, 0);
  ASSERT_EQ(triple.size(), 3u);
}

TEST(Monkey, AMillionRandomEventsKeepTheGameSound) {
  const long events =
      std::getenv("BKE_MONKEY_EVENTS") ? std::atol(std::getenv("BKE_MONKEY_EVENTS")) : 1000000;
  ScriptedHost host;
  Monkey monkey(host);
  long delivered = 0;
  double lastChange = 0;
  uint32_t lastVersion = 0;
  host.OnEvent([&] {
    ++delivered;
    host.ClearTones();  // the recording would grow without end
    CheckState();
    if (HasFatalFailure()) throw ScriptEnded{};  // the run stops at the first broken invariant
    if (machine.screen.version != lastVersion || machine.textMode) {
      lastVersion = machine.screen.version;
      lastChange = host.Now();
    }
    // Every wait ends by its own rule: under this stream of input the
    // picture never stands still for ten minutes.
    ASSERT_LT(host.Now() - lastChange, 600.0) << "no change since " << lastChange;
    if (host.ScriptDone()) {
      if (delivered < events) {
        monkey.ScheduleAfter(host.Now());
      } else {
        host.EndAt(host.Now() + 60);  // the last event: a minute more, then the run ends
      }
    }
  });
  monkey.ScheduleAfter(0);
  host.EndAt(1e9);

  const long memoryBefore = ResidentKilobytes();
  int runs = 0;
  while (!host.ScriptDone()) {
    ResetMachine(host);
    ResetGameState();
    machine.programDir = BKE_SOURCE_DIR "/data";
    machine.commandLine = runs % 2 ? "DEMO" : "";
    ++runs;
    try {
      ASSERT_EQ(RunBke(), 0);
    } catch (const ScriptEnded&) {
      break;
    }
    // The only way out is the closing screen.
    ASSERT_TRUE(machine.textMode);
    ASSERT_EQ(machine.text.lastRowWritten, 11);
    if (HasFatalFailure()) return;
    lastChange = host.Now();
  }
  if (HasFatalFailure()) return;
  const long memoryAfter = ResidentKilobytes();
  std::printf("monkey: %ld events over %.1f virtual hours, %d runs, RSS %ld -> %ld kB\n", delivered,
              host.Now() / 3600, runs, memoryBefore, memoryAfter);
  EXPECT_GE(delivered, events);
#ifndef __SANITIZE_ADDRESS__
  // AddressSanitizer keeps freed memory in quarantine, so there the resident
  // size grows by design; its leak check stands in for this one.
  EXPECT_LT(memoryAfter - memoryBefore, 8 * 1024);
#endif
}

}  // namespace
}  // namespace bke
