#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestData.h"
#include "state/RecordRuns.h"
#include "state/SavedStateFormat.h"

namespace brevane {
namespace {

RecordSource sourceOf(const std::vector<ObjectValues>& objects) {
  return {&objects, objects.size(), [](const void* all, size_t index) -> const ObjectValues& {
            return (*static_cast<const std::vector<ObjectValues>*>(all))[index];
          }};
}

// The records' text, taken until `most` bytes have been handed on.
struct Taken {
  std::string text;
  size_t most = static_cast<size_t>(-1);
  RecordTextSink sink() {
    return {this, [](void* context, std::string_view piece) {
              Taken& taken = *static_cast<Taken*>(context);
              taken.text += piece;
              return taken.text.size() < taken.most;
            }};
  }
};

// The records formatted on several threads, in runs of every size, against
// the plain writer's text of them.
TEST(RecordRunsTest, RunsOnSeveralThreadsGiveThePlainWritersText) {
  const RecordFormatting formattings[] = {{1, 0, 3}, {7, 0, 8}, {1024, 0, 2}, {5, 0, 1}, {}};
  for (int count : {0, 1, 6, 7, 8, 300, 5000}) {
    const std::vector<ObjectValues> objects =
        testing::objectsInRuns(count, static_cast<uint32_t>(count));
    const std::string whole = formatSavedState(objects);
    const size_t header = savedStateHeader(objects.size()).size();
    const std::string expected = whole.substr(header, whole.size() - header - 1);
    for (const RecordFormatting& how : formattings) {
      Taken taken;
      formatRecords(sourceOf(objects), taken.sink(), how);
      EXPECT_TRUE(taken.text == expected)
          << count << " records in runs of " << how.runRecords << ", threads " << how.threads;
    }
  }
}

// A sink that stops takes no more, and the threads end: nothing hangs, and
// what it took is the start of the text.
TEST(RecordRunsTest, ASinkThatStopsEndsTheRuns) {
  const std::vector<ObjectValues> objects = testing::objectsInRuns(3000, 9);
  const std::string whole = formatSavedState(objects);
  const size_t header = savedStateHeader(objects.size()).size();
  for (const RecordFormatting& how : {RecordFormatting{3, 0, 4}, RecordFormatting{64, 0, 8}}) {
    Taken taken;
    taken.most = 10000;
    formatRecords(sourceOf(objects), taken.sink(), how);
    EXPECT_GE(taken.text.size(), taken.most);
    EXPECT_LT(taken.text.size(), taken.most + 64 * 700) << "pieces were taken after the stop";
    EXPECT_EQ(whole.substr(header, taken.text.size()), taken.text);
  }
}

}  // namespace
}  // namespace brevane
