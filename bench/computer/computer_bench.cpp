// The cost of one computer move, over every position that can arise in play,
// in the demonstration (so both players move) with the game's own generator.
#include <benchmark/benchmark.h>

#include <vector>

#include "computer/computer_move.h"
#include "computer/reachable_positions.h"
#include "platform/random.h"
#include "state/game_state.h"

namespace {

void BM_ComputerMove(benchmark::State& state) {
  const std::vector<bke::Position> positions = bke::ReachablePositions();
  bke::ResetGameState();
  bke::demo = 1;
  bke::SeedRandom(43200.0);
  std::size_t i = 0;
  for (auto _ : state) {
    const bke::Position& p = positions[i];
    bke::board = p.board;
    bke::player = p.player;
    benchmark::DoNotOptimize(bke::ComputerMove());
    if (++i == positions.size()) i = 0;
  }
  state.counters["positions"] = static_cast<double>(positions.size());
}
BENCHMARK(BM_ComputerMove);

}  // namespace
