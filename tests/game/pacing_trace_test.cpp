// The game's pacing pinned as traces: every run of tones (each tone's start,
// pitch and length, exactly) and every screen the game shows, with the
// virtual time at which the host was next asked to wait. Sessions with keys
// and clicks that fall inside sound effects, the demonstration hurried on by
// keys, and a match against the computer, compared line by line with
// tests/game/traces/. A change in how the hosts wait out the tones must
// leave these as they are.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "font/font.h"
#include "game/program.h"
#include "host/scripted/scripted_host.h"
#include "platform/machine.h"
#include "platform/random_test_seam.h"
#include "state/game_state.h"
#include "support/game_run.h"

namespace bke {
namespace {

uint64_t Fnv(uint64_t h, const void* data, size_t size) {
  const auto* p = static_cast<const uint8_t*>(data);
  for (size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 1099511628211ull;
  return h;
}

// The scripted host, noting the screen whenever the game waits with a
// picture (or text screen) it has not shown before.
class TraceHost : public ScriptedHost {
 public:
  void Idle(double until, Machine& m) override {
    Note(m);
    ScriptedHost::Idle(until, m);
  }
  void WaitUntil(double t, Machine& m) override {
    Note(m);
    ScriptedHost::WaitUntil(t, m);
  }
  // Notes the screen if it differs from the one noted last.
  void Note(const Machine& m) {
    // The graphics screen's version tells a change without hashing it again.
    if (!m.textMode && m.screen.version == version_ && !lastText_) return;
    version_ = m.screen.version;
    lastText_ = m.textMode;
    uint64_t h = 14695981039346656037ull;
    if (m.textMode) {
      for (const TextScreen::Cell& c : m.text.cells) h = Fnv(h, &c, sizeof c);
    } else {
      h = Fnv(h, m.screen.pixels.data(), m.screen.pixels.size());
      h = Fnv(h, m.screen.palette.data(), sizeof m.screen.palette);
    }
    if (h == last_) return;
    last_ = h;
    char line[96];
    std::snprintf(line, sizeof line, "%s %.9f %016llx", m.textMode ? "text" : "screen", Now(),
                  static_cast<unsigned long long>(h));
    screens.push_back(line);
  }
  std::vector<std::string> screens;

 private:
  uint64_t last_ = 0;
  uint32_t version_ = ~0u;
  bool lastText_ = false;
};

// Runs of tones that follow each other without a gap, one line each: the
// first start, the number of tones, the end, and a digest of every tone's
// exact start, pitch and length.
std::vector<std::string> ToneRuns(const std::vector<ScriptedHost::Tone>& tones) {
  std::vector<std::string> lines;
  for (size_t i = 0; i < tones.size();) {
    size_t j = i + 1;
    while (j < tones.size() && tones[j].start == tones[j - 1].start + tones[j - 1].seconds) ++j;
    uint64_t h = 14695981039346656037ull;
    for (size_t k = i; k < j; ++k) {
      h = Fnv(h, &tones[k].start, sizeof(double));
      h = Fnv(h, &tones[k].hz, sizeof(int));
      h = Fnv(h, &tones[k].seconds, sizeof(double));
    }
    char line[128];
    std::snprintf(line, sizeof line, "tones %.9f %zu %.9f %016llx", tones[i].start, j - i,
                  tones[j - 1].start + tones[j - 1].seconds, static_cast<unsigned long long>(h));
    lines.push_back(line);
    i = j;
  }
  return lines;
}

std::vector<std::string> ReadLines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class PacingTrace : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetMachine(host);
    SetRandomSource({});  // the designed generator, seeded from the clock at noon
    ResetGameState();
    for (auto& g : glyphs) g.clear();
    machine.programDir = BKE_SOURCE_DIR "/data";
  }

  // Plays until `endAt`, then compares the trace with traces/<name>.txt
  // (BKE_UPDATE_GOLDEN=1 writes it instead).
  void Expect(const std::string& name, double endAt) {
    host.EndAt(endAt);
    try {
      RunBke();
    } catch (const ScriptEnded&) {
    }
    host.Note(machine);  // the closing screen, left when the program ends
    std::vector<std::string> trace = host.screens;
    for (const std::string& run : ToneRuns(host.Tones())) trace.push_back(run);
    const std::string path = BKE_SOURCE_DIR "/tests/game/traces/" + name + ".txt";
    if (const char* update = std::getenv("BKE_UPDATE_GOLDEN"); update && *update == '1') {
      std::ofstream out(path);
      for (const std::string& line : trace) out << line << '\n';
      return;
    }
    const std::vector<std::string> golden = ReadLines(path);
    ASSERT_FALSE(golden.empty()) << path << " is missing (BKE_UPDATE_GOLDEN=1 writes it)";
    for (size_t i = 0; i < std::min(trace.size(), golden.size()); ++i) {
      ASSERT_EQ(trace[i], golden[i]) << "line " << i + 1 << " of " << path;
    }
    EXPECT_EQ(trace.size(), golden.size()) << path;
  }

  TraceHost host;
};

// Keys: the title, the help pages turned twice in quick succession and past
// the last, INFO, a match of two persons with clicks 40 ms after a mark (on
// the taken cell, inside the confirming sound) and a won game, Esc, EINDE.
TEST_F(PacingTrace, TwoPersonsWithInputInsideTheSounds) {
  host.Type(0.5, " ");
  host.Type(1.0, "h");
  host.Key(1.5, std::string("\0M", 2));
  host.Key(1.52, std::string("\0M", 2));  // while the first turn sounds
  host.Key(1.9, std::string("\0M", 2));   // past the last page
  host.Key(2.4, std::string("\0K", 2));
  host.Type(3.0, "m");
  host.Type(3.5, "i");
  host.Type(4.5, " ");
  host.Type(5.0, "s");
  host.Type(5.5, "s");
  host.Type(6.0, " ");  // skips the coin toss
  double t = 10;
  for (int cell : {1, 4, 2, 5, 3}) {
    host.Click(t, CellX(cell), CellY(cell));
    host.Click(t + 0.04, CellX(cell), CellY(cell));  // the taken cell, during the sound
    t += 1;
  }
  host.Type(t + 6, "x");  // ends the winner's wait
  host.Key(t + 9, "\x1b");  // leaves the match
  host.Type(t + 10, "e");    // EINDE
  Expect("two_persons", t + 20);
}

// The demonstration, hurried on by a key every 0.1 s (each key lands
// somewhere in a pause, a bar or a sound), then left alone.
TEST_F(PacingTrace, TheDemonstrationHurriedOnByKeys) {
  machine.commandLine = "DEMO";
  for (double t = 20; t < 30; t += 0.1) host.Type(t, "x");
  Expect("demonstration", 90);
}

// Against the computer, by digit keys typed quickly after each other, the
// coin toss and the match-end screens' steps of sound 1 included.
TEST_F(PacingTrace, AgainstTheComputer) {
  host.Type(0.5, " ");
  host.Type(1.0, "s");
  host.Type(1.5, "c");
  double t = 10;
  for (int game = 0; game < 12; ++game) {
    for (char c : std::string("5137946")) {
      host.Type(t, std::string(1, c));
      host.Type(t + 0.03, std::string(1, c));
      t += 1.2;
    }
    host.Type(t + 1, "x");
    t += 6;
  }
  Expect("against_the_computer", t + 30);
}

}  // namespace
}  // namespace bke
