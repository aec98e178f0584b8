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

// The scripted host, noting the screen that stands at each instant the game
// waits at: a picture (or text screen) other than the one before, and only
// the last one of an instant, as what the game drew in passing at one and
// the same time is never there to be seen.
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
  void Note(const Machine& m) {
    // The graphics screen's version tells a change without hashing it again.
    if (!m.textMode && !noted_.empty() && !noted_.back().text && m.screen.version == version_) {
      return;
    }
    version_ = m.screen.version;
    uint64_t h = 14695981039346656037ull;
    if (m.textMode) {
      for (const TextScreen::Cell& c : m.text.cells) h = Fnv(h, &c, sizeof c);
    } else {
      h = Fnv(h, m.screen.pixels.data(), m.screen.pixels.size());
      h = Fnv(h, m.screen.palette.data(), sizeof m.screen.palette);
    }
    if (!noted_.empty() && noted_.back().hash == h) return;
    if (!noted_.empty() && noted_.back().at == Now()) {
      noted_.pop_back();
      if (!noted_.empty() && noted_.back().hash == h) return;
    }
    noted_.push_back({Now(), h, m.textMode});
  }
  std::vector<std::string> Screens() const {
    std::vector<std::string> lines;
    for (const Noted& n : noted_) {
      char line[96];
      std::snprintf(line, sizeof line, "%s %.9f %016llx", n.text ? "text" : "screen", n.at,
                    static_cast<unsigned long long>(n.hash));
      lines.push_back(line);
    }
    return lines;
  }

 private:
  struct Noted {
    double at;
    uint64_t hash;
    bool text;
  };
  std::vector<Noted> noted_;
  uint32_t version_ = 0;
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

// A session: its script on the host, and the virtual time it ends at.
struct Session {
  const char* name;
  double (*script)(ScriptedHost& host);
};

// Keys: the title, the help pages turned twice in quick succession and past
// the last, INFO, a match of two persons with clicks 40 ms after a mark (on
// the taken cell, inside the confirming sound) and a won game, Esc, EINDE.
double TwoPersons(ScriptedHost& host) {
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
  host.Type(t + 6, "x");    // ends the winner's wait
  host.Key(t + 9, "\x1b");  // leaves the match
  host.Type(t + 10, "e");   // EINDE
  return t + 20;
}

// The demonstration, hurried on by a key every 0.1 s (each key lands
// somewhere in a pause, a bar or a sound), then left alone.
double Demonstration(ScriptedHost& host) {
  machine.commandLine = "DEMO";
  for (double t = 20; t < 30; t += 0.1) host.Type(t, "x");
  return 90;
}

// Against the computer, by digit keys typed twice in quick succession, the
// coin toss and the match-end screens' steps of sound 1 included.
double AgainstTheComputer(ScriptedHost& host) {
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
  return t + 30;
}

constexpr Session kSessions[] = {{"two_persons", TwoPersons},
                                 {"demonstration", Demonstration},
                                 {"against_the_computer", AgainstTheComputer}};

// Each session twice: on a host that delivers input in the waits that pace
// tones, as one that sleeps through them would, and on one that owes those
// waits, as the desktop and web hosts do. Both give the traces of
// tests/game/traces/ (BKE_UPDATE_GOLDEN=1 writes them).
class PacingTrace : public ::testing::TestWithParam<bool> {};

TEST_P(PacingTrace, EverySessionGivesItsTonesAndScreens) {
  const bool owing = GetParam();
  for (const Session& session : kSessions) {
    SCOPED_TRACE(session.name);
    TraceHost host;
    host.Owe(owing);
    ResetMachine(host);
    SetRandomSource({});  // the designed generator, seeded from the clock at noon
    ResetGameState();
    for (auto& g : glyphs) g.clear();
    machine.programDir = BKE_SOURCE_DIR "/data";
    host.EndAt(session.script(host));
    try {
      RunBke();
    } catch (const ScriptEnded&) {
    }
    host.Note(machine);  // the closing screen, left when the program ends
    std::vector<std::string> trace = host.Screens();
    for (const std::string& run : ToneRuns(host.Tones())) trace.push_back(run);

    const std::string path =
        BKE_SOURCE_DIR "/tests/game/traces/" + std::string(session.name) + ".txt";
    if (const char* update = std::getenv("BKE_UPDATE_GOLDEN"); update && *update == '1') {
      if (owing) continue;  // the traces come from the host that sleeps
      std::ofstream out(path);
      for (const std::string& line : trace) out << line << '\n';
      continue;
    }
    const std::vector<std::string> golden = ReadLines(path);
    ASSERT_FALSE(golden.empty()) << path << " is missing (BKE_UPDATE_GOLDEN=1 writes it)";
    for (size_t i = 0; i < std::min(trace.size(), golden.size()); ++i) {
      ASSERT_EQ(trace[i], golden[i]) << "line " << i + 1 << " of " << path;
    }
    EXPECT_EQ(trace.size(), golden.size()) << path;
  }
}

INSTANTIATE_TEST_SUITE_P(Hosts, PacingTrace, ::testing::Values(false, true),
                         [](const auto& which) { return which.param ? "Owing" : "Sleeping"; });

}  // namespace
}  // namespace bke
