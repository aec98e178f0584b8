// The move's probabilities, exactly. The generator gives R = k / 2^24 for
// k = 0 to 2^24 - 1, each equally often. Every formula of the move (5 R,
// R + 1, 8 R + 1, taken exactly, then rounded half to even) is a
// non-decreasing function of k, so each outcome comes from one interval of
// k. The tables below give those intervals; the tests run the move at both
// ends of each, at the values around every boundary and at a sweep of values
// in between, and the odds follow from the interval lengths.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "computer/computer_move.h"
#include "state/game_state.h"
#include "support/board_text.h"
#include "support/scripted_random.h"

namespace bke {
namespace {

constexpr uint32_t kValues = 1u << 24;

struct Interval {
  uint32_t first;  // k, both ends included
  uint32_t last;
  int outcome;
  uint32_t Length() const { return last - first + 1; }
};

// The cell draw, round(8 R + 1). An exact half goes to the even cell
// (1.5 to 2, 2.5 to 2, 3.5 to 4, ...), so the even cells 2, 4, 6, 8 get one
// value more than 2^24 / 8 and cells 3, 5, 7 and 9 one fewer.
constexpr Interval kCellDraw[] = {
    {0, 1048575, 1},         {1048576, 3145728, 2},   {3145729, 5242879, 3},
    {5242880, 7340032, 4},   {7340033, 9437183, 5},   {9437184, 11534336, 6},
    {11534337, 13631487, 7}, {13631488, 15728640, 8}, {15728641, kValues - 1, 9},
};

float Value(uint32_t k) { return static_cast<float>(k) / 16777216.0f; }

// The intervals must cover every k once, in order, and the move must give
// each interval's outcome at the tested values of k. An outcome of -1 from
// `run` means the move drew another number of values than it should.
void CheckIntervals(const std::vector<Interval>& intervals, const std::function<int(float)>& run) {
  ASSERT_FALSE(intervals.empty());
  EXPECT_EQ(intervals.front().first, 0u);
  EXPECT_EQ(intervals.back().last, kValues - 1);
  std::vector<uint32_t> ks;
  for (std::size_t i = 0; i < intervals.size(); ++i) {
    const Interval& in = intervals[i];
    if (i > 0) {
      EXPECT_EQ(in.first, intervals[i - 1].last + 1);
    }
    for (uint32_t d = 0; d < 3; ++d) {
      if (in.first + d <= in.last) ks.push_back(in.first + d);
      if (in.last >= in.first + d) ks.push_back(in.last - d);
    }
  }
  for (uint32_t k = 0; k < kValues; k += 1021) ks.push_back(k);

  for (uint32_t k : ks) {
    int expected = -2;
    for (const Interval& in : intervals) {
      if (k >= in.first && k <= in.last) expected = in.outcome;
    }
    const int got = run(Value(k));
    if (got != expected) {
      ADD_FAILURE() << "k = " << k << ": outcome " << got << ", expected " << expected;
      return;
    }
  }
}

class Distribution : public ::testing::Test {
 protected:
  void SetUp() override { ResetGameState(); }
  ScriptedRandom random;
};

TEST_F(Distribution, ChanceValueIsZeroExactlyWhenRIsAtMostOneTenth) {
  board = Board(".........");
  // 5 R is exact in single precision below 0.2, so 5 R <= 0.5 rounds to 0
  // exactly when k / 2^24 <= 1 / 10, k <= 1677721.
  const std::vector<Interval> intervals{{0, 1677721, 0}, {1677722, kValues - 1, 1}};
  CheckIntervals(intervals, [&](float r) {
    // Chance above 0 opens in the centre; chance 0 plays the drawn cell 1.
    random.Load({r, CellValue(1)});
    const int16_t got = ComputerMove();
    if (got == 1 && random.Drawn() == 2) return 0;
    if (got == 5 && random.Drawn() == 1) return 1;
    return -1;
  });
  EXPECT_EQ(intervals[0].Length(), 1677722u);  // 0.1 of 2^24 is 1677721.6
}

TEST_F(Distribution, CellDrawWeights) {
  board = Board(".........");  // every cell empty: the first cell draw is the move
  const std::vector<Interval> intervals(std::begin(kCellDraw), std::end(kCellDraw));
  CheckIntervals(intervals, [&](float r) {
    random.Load({kNoChance, r});
    const int16_t got = ComputerMove();
    return random.Drawn() == 2 ? got : -1;
  });
  // Nominal weights 1/16 for cells 1 and 9 and 1/8 for the others, to within
  // two values of 2^24.
  for (const Interval& in : intervals) {
    const double nominal = kValues / ((in.outcome == 1 || in.outcome == 9) ? 16.0 : 8.0);
    EXPECT_NEAR(in.Length(), nominal, 2.0) << "cell " << in.outcome;
  }
}

TEST_F(Distribution, CornerWeightsAfterACentreOpening) {
  board = Board("....x....");
  // A first draw that is no corner is drawn again; the script then gives
  // cell 1, so each first value shows whether the move accepted it (its
  // cell) or not (0).
  std::vector<Interval> intervals;
  for (const Interval& in : kCellDraw) {
    const bool corner = in.outcome == 1 || in.outcome == 3 || in.outcome == 7 || in.outcome == 9;
    intervals.push_back({in.first, in.last, corner ? in.outcome : 0});
  }
  CheckIntervals(intervals, [&](float r) {
    random.Load({kChance, r, CellValue(1)});
    const int16_t got = ComputerMove();
    if (random.Drawn() == 2) return got == 1 || got == 3 || got == 7 || got == 9 ? got : -1;
    return random.Drawn() == 3 && got == 1 ? 0 : -1;
  });
  // The move is the first accepted draw, so corner c comes with probability
  // (values accepted for c) / (values accepted for any corner).
  double w[10] = {};
  for (const Interval& in : intervals) w[in.outcome] += in.Length();
  const double sum = w[1] + w[3] + w[7] + w[9];
  EXPECT_EQ(sum, 6291453.0);
  EXPECT_NEAR(w[1] / sum, 1.0 / 6, 1e-6);
  EXPECT_NEAR(w[3] / sum, 1.0 / 3, 1e-6);
  EXPECT_NEAR(w[7] / sum, 1.0 / 3, 1e-6);
  EXPECT_NEAR(w[9] / sum, 1.0 / 6, 1e-6);
}

TEST_F(Distribution, SideDraw) {
  board = Board(".x..o....");  // side draw 1 answers in cell 1, side draw 2 in cell 3
  // Side draw 1 for R below 0.5, 2 from 0.5 on.
  const std::vector<Interval> intervals{{0, kValues / 2 - 1, 1}, {kValues / 2, kValues - 1, 2}};
  CheckIntervals(intervals, [&](float r) {
    random.Load({kChance, r});
    const int16_t got = ComputerMove();
    if (random.Drawn() != 2) return -1;
    return got == 1 ? 1 : got == 3 ? 2 : -1;
  });
}

}  // namespace
}  // namespace bke
