#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <vector>

#include "state/Crew.h"

namespace brevane {
namespace {

// Every piece of every step done exactly once, by a thread of the crew, and
// all of a step done before run() returns: crews of one and of several
// threads, steps of no piece, of fewer pieces than threads and of many.
TEST(CrewTest, RunsEveryPieceOnceAndEndsEachStepWhenAllAreDone) {
  for (unsigned threads : {1u, 2u, 4u}) {
    Crew crew(threads);
    for (size_t pieces : {size_t{0}, size_t{1}, size_t{3}, size_t{100}, size_t{7}}) {
      std::vector<std::atomic<int>> done(pieces);
      std::atomic<bool> strangeThread{false};
      crew.run(pieces, [&](size_t piece, unsigned thread) {
        if (thread >= threads) strangeThread = true;
        ++done[piece];
      });
      for (size_t piece = 0; piece < pieces; ++piece) {
        ASSERT_EQ(done[piece].load(), 1)
            << threads << " threads, piece " << piece << " of " << pieces;
      }
      EXPECT_FALSE(strangeThread) << threads << " threads";
    }
  }
}

}  // namespace
}  // namespace brevane
