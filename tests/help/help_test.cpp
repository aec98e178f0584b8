#include "help/help.h"

#include <string>
#include <vector>

#include "support/fixtures.h"
#include "support/golden.h"
#include "support/screen_compare.h"

namespace bke {
namespace {

const std::string kLeft{'\0', 'K'};
const std::string kRight{'\0', 'M'};
const std::string kEsc = "\x1b";

class Help : public ScriptedTest {
 protected:
  // What the help shows while it waits, seen as each scripted input arrives.
  struct Seen {
    int page;
    uint32_t version;  // changes with every pixel drawn
    int visibility;    // of the pointer
  };

  void SetUp() override {
    ScriptedTest::SetUp();
    host.OnEvent([this] {
      seen.push_back({ShownPage(), machine.screen.version, machine.mouse.visibility});
      shots.push_back(machine.screen);
    });
  }

  static int ShownPage() {
    for (int page = 1; page <= 3; ++page) {
      if (ShowsText("Pagina " + std::to_string(page) + " van 3", 500, 114, 1, 14, 7)) return page;
    }
    return 0;
  }

  // Keys one a second from t = 1 on.
  void Keys(const std::vector<std::string>& keys) {
    double t = host.Now() + 1;
    for (const std::string& k : keys) host.Key(t++, k);
  }

  void Run() {
    host.EndAt(host.LastEventTime() + 10);  // a help that does not return fails here
    ASSERT_NO_THROW(ShowHelp());
  }

  std::vector<int> Pages() const {
    std::vector<int> pages;
    for (const Seen& s : seen) pages.push_back(s.page);
    return pages;
  }

  std::vector<Seen> seen;
  std::vector<GraphicsScreen> shots;
};

TEST_F(Help, NextNextPreviousPreviousShowsPagesTwoThreeTwoOne) {
  Keys({kRight, kRight, kLeft, kLeft, kEsc});
  Run();
  EXPECT_EQ(Pages(), (std::vector<int>{1, 2, 3, 2, 1}));
  EXPECT_EQ(Sounds(host.Tones()), (std::vector<int>{5, 5, 5, 5, 5}));  // four turns, then leaving
  for (const Seen& s : seen) EXPECT_EQ(s.visibility, 0);               // shown while waiting
  EXPECT_EQ(machine.mouse.visibility, -1);                             // hidden again on return
  ExpectGolden("help_page1", shots[0]);
  ExpectGolden("help_page2", shots[1]);
  ExpectGolden("help_page3", shots[2]);
}

TEST_F(Help, TurnsBeforeTheFirstOrPastTheLastPageSoundSixAndRedrawNothing) {
  Keys({kLeft, kRight, kRight, kRight, kEsc});
  Run();
  EXPECT_EQ(Pages(), (std::vector<int>{1, 1, 2, 3, 3}));
  EXPECT_EQ(Sounds(host.Tones()), (std::vector<int>{6, 5, 5, 6, 5}));
  ASSERT_EQ(seen.size(), 5u);
  EXPECT_EQ(seen[1].version, seen[0].version);
  EXPECT_EQ(seen[4].version, seen[3].version);
}

TEST_F(Help, TypedAtRepeatsTheLastPointAndDoesNothingAtFirst) {
  Keys({"@", kRight, "@", kEsc});
  Run();
  EXPECT_EQ(Pages(), (std::vector<int>{1, 1, 2, 3}));
  EXPECT_EQ(Sounds(host.Tones()), (std::vector<int>{5, 5, 5}));
  EXPECT_EQ(seen[1].version, seen[0].version);
}

TEST_F(Help, AnyOtherKeyForgetsThePoint) {
  // "K" alone is not the left arrow, which is code 0 and "K".
  Keys({kRight, "x", "@", "K", std::string{'\0', 'H'}, "@", kLeft, kEsc});
  Run();
  EXPECT_EQ(Pages(), (std::vector<int>{1, 2, 2, 2, 2, 2, 2, 1}));
  EXPECT_EQ(Sounds(host.Tones()), (std::vector<int>{5, 5, 5}));
}

class HelpLeaveKey : public Help, public ::testing::WithParamInterface<std::string> {};

TEST_P(HelpLeaveKey, LeavesWithSoundFive) {
  Keys({kRight, GetParam()});
  Run();
  EXPECT_EQ(Sounds(host.Tones()), (std::vector<int>{5, 5}));
  EXPECT_TRUE(host.ScriptDone());
  EXPECT_EQ(ShownPage(), 2);  // left on screen for the menu to draw over
}

INSTANTIATE_TEST_SUITE_P(Keys, HelpLeaveKey, ::testing::Values("M", "m", "\x1b"));

TEST_F(Help, ClicksCountOnlyStrictlyInsideAButton) {
  const int outside[][2] = {{10, 440},  {90, 440},  {50, 430},  {50, 450},  {550, 440},
                            {630, 440}, {590, 430}, {590, 450}, {270, 440}, {320, 450},
                            {300, 60},  {300, 300}};  // outlines, the title, the panel
  double t = 1;
  for (const auto& p : outside) host.Click(t++, p[0], p[1]);
  host.Click(t++, 629, 449);  // just inside the next button
  host.Key(t++, "@");         // the same point again
  host.Click(t++, 11, 431);   // just inside the previous button
  host.Click(t++, 369, 431);  // just inside MENU
  Run();
  EXPECT_EQ(Sounds(host.Tones()), (std::vector<int>{5, 5, 5, 5}));
  const size_t clicks = std::size(outside);
  ASSERT_GT(seen.size(), 3 * clicks);
  EXPECT_EQ(seen[3 * clicks].version, seen[0].version);  // nothing drawn so far
  EXPECT_EQ(ShownPage(), 2);
}

TEST_F(Help, OpensOnPageOneAgainAfterLeavingFromPageThree) {
  Keys({kRight, kRight, kEsc});
  Run();
  EXPECT_EQ(ShownPage(), 3);
  seen.clear();
  Keys({kEsc});
  Run();
  EXPECT_EQ(Pages(), (std::vector<int>{1}));
}

}  // namespace
}  // namespace bke
