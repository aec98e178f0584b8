// Plays a scenario on the scripted host and writes the screen at its marked
// moments as PNG files: the pictures of the README, and the scripted side of
// the end-to-end tests, which play the same scenario on the real window.
//
//   bke-scenario [--time-of-day SECONDS] SCENARIO OUTDIR
//
// The time of day at the start (noon by default) seeds the random numbers.
//
// A scenario is a text file of steps, one a line, '#' starting a comment:
//   args DEMO      the command line of the game
//   wait 1.5       let that many seconds pass
//   key Esc        one key: a character, or Esc Enter Tab Backspace Space
//                  Left Right Up Down Home End PageUp PageDown Insert Delete F1..F10
//   type 123       one key per character
//   click 282 109  a left click at that screen pixel
//   shot menu      the screen, now, into OUTDIR/menu.png
// The game's own time runs from 0; when the steps are done it runs on for
// ten seconds, or until it ends. At its end the text screen goes to standard
// output, as the real program writes it.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>

#include "game/program.h"
#include "host/png/screen_png.h"
#include "host/scripted/scripted_host.h"
#include "platform/machine.h"
#include "platform/text_screen.h"
#include "state/game_state.h"

namespace {

std::string KeyNamed(const std::string& name) {
  static const std::map<std::string, std::string> kNamed = {
      {"Esc", "\x1b"},          {"Enter", "\r"},        {"Tab", "\t"},
      {"Backspace", "\b"},      {"Space", " "},         {"Up", {'\0', 72}},
      {"Left", {'\0', 75}},     {"Right", {'\0', 77}},  {"Down", {'\0', 80}},
      {"Home", {'\0', 71}},     {"End", {'\0', 79}},    {"PageUp", {'\0', 73}},
      {"PageDown", {'\0', 81}}, {"Insert", {'\0', 82}}, {"Delete", {'\0', 83}},
  };
  if (auto it = kNamed.find(name); it != kNamed.end()) return it->second;
  if (name.size() > 1 && name[0] == 'F') {
    const int n = std::stoi(name.substr(1));
    if (n >= 1 && n <= 10) return {'\0', static_cast<char>(58 + n)};
  }
  if (name.size() == 1) return name;
  throw std::runtime_error("unknown key " + name);
}

}  // namespace

int main(int argc, char** argv) {
  double timeOfDay = 43200;
  if (argc == 5 && std::string(argv[1]) == "--time-of-day") {
    timeOfDay = std::atof(argv[2]);
    argv += 2;
    argc -= 2;
  }
  if (argc != 3) {
    std::fprintf(stderr, "usage: bke-scenario [--time-of-day SECONDS] SCENARIO OUTDIR\n");
    return 2;
  }
  std::ifstream in(argv[1]);
  if (!in) {
    std::fprintf(stderr, "bke-scenario: cannot read %s\n", argv[1]);
    return 2;
  }
  const std::string outdir = argv[2];

  bke::ScriptedHost host(timeOfDay);
  bke::ResetMachine(host);
  bke::ResetGameState();
  bke::machine.programDir = BKE_SOURCE_DIR "/data";
  double t = 0;
  try {
    int lineNumber = 0;
    for (std::string line; std::getline(in, line);) {
      ++lineNumber;
      if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
      std::istringstream words(line);
      std::string verb;
      if (!(words >> verb)) continue;
      std::string rest;
      std::getline(words >> std::ws, rest);
      if (verb == "args") {
        bke::machine.commandLine = rest;
      } else if (verb == "wait") {
        t += std::stod(rest);
      } else if (verb == "key") {
        host.Key(t, KeyNamed(rest));
      } else if (verb == "type") {
        host.Type(t, rest);
      } else if (verb == "click") {
        int x = 0, y = 0;
        std::istringstream(rest) >> x >> y;
        host.Click(t, x, y);
      } else if (verb == "shot") {
        const std::string path = outdir + "/" + rest + ".png";
        host.Call(t, [path] {
          if (!bke::WriteScreenPng(bke::machine.screen, path)) {
            std::fprintf(stderr, "bke-scenario: cannot write %s\n", path.c_str());
          }
        });
      } else {
        throw std::runtime_error("line " + std::to_string(lineNumber) + ": unknown step " + verb);
      }
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bke-scenario: %s: %s\n", argv[1], e.what());
    return 2;
  }
  host.EndAt(t + 10);
  int status = -1;
  try {
    status = bke::RunBke();
  } catch (const bke::ScriptEnded&) {
    return 0;  // the game still runs: the scenario is over
  }
  if (bke::machine.textMode) std::fputs(bke::TextScreenDump(false).c_str(), stdout);
  return status;
}
