/*
 * Checks how the ForEach-style helpers walk their containers, above all when the callback changes
 * the container. The list and reactive collection helpers read the count again at each step, so
 * they follow additions and removals. The linked list and queue helpers throw
 * InvalidOperationError instead. Pair and index loops are checked against complete lists of
 * expected visits.
 */
#include <gtest/gtest.h>

#include <list>
#include <queue>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "common/errors.h"
#include "common/int_extension.h"
#include "common/linked_list_extension.h"
#include "common/list_extension.h"
#include "common/queue_extension.h"
#include "common/reactive_collection_extension.h"
#include "rx/reactive_collection.h"

namespace {

using namespace Quenby::Common::Extensions;
using Pairs = std::vector<std::pair<int, int>>;

TEST(ListFor, PassesIndexAndReadsTheCountAnewEachStep) {
  std::vector<int> list{1, 2};
  std::vector<std::pair<int, int>> seen;
  IListExtension::For(list, [&](int& item, int index) {
    seen.emplace_back(item, index);
    // Items 1 and 2 append 3 and 4, which append nothing, so the walk ends after four. The push
    // may move the elements and leave item dangling, so nothing may use item after it.
    if (item < 3) list.push_back(item + 2);
  });
  EXPECT_EQ(seen, (Pairs{{1, 0}, {2, 1}, {3, 2}, {4, 3}})) << "elements added during the walk";
}

TEST(ListForEach, StopsAtTheShrunkCountWhenElementsAreRemoved) {
  std::vector<int> list{1, 2, 3, 4};
  std::vector<int> seen;
  IListExtension::ForEach(list, [&](int item) {
    seen.push_back(item);
    // After item 1 the count is 3 and the walk goes on to index 1. After item 2 the count is 2, so
    // index 2 is out of range and the walk stops.
    list.pop_back();
  });
  EXPECT_EQ(seen, (std::vector<int>{1, 2}));
}

TEST(ListForEach, TheActionCanChangeTheElements) {
  std::vector<int> list{1, 2, 3};
  // The parameter is a reference, so the write reaches the list itself and not a copy.
  IListExtension::ForEach(list, [](int& item) { item *= 10; });
  EXPECT_EQ(list, (std::vector<int>{10, 20, 30}));
}

TEST(ListEnds, FirstAndLastOrAnErrorWhenEmpty) {
  std::vector<std::string> list{"a", "b", "c"};
  EXPECT_EQ(IListExtension::GetFirst(list), "a");
  EXPECT_EQ(IListExtension::GetLast(list), "c");
  std::vector<std::string> empty;
  EXPECT_THROW(IListExtension::GetFirst(empty), std::out_of_range);
  EXPECT_THROW(IListExtension::GetLast(empty), std::out_of_range);
}

TEST(LinkedListForEach, WalksFrontToBack) {
  std::list<int> list{3, 1, 2};
  std::vector<int> seen;
  ILinkedListExtension::ForEach(list, [&](int item) { seen.push_back(item); });
  EXPECT_EQ(seen, (std::vector<int>{3, 1, 2}));
}

TEST(LinkedListForEach, ChangingTheListDuringTheWalkIsAnError) {
  std::list<int> list{1, 2, 3};
  std::vector<int> seen;
  EXPECT_THROW(ILinkedListExtension::ForEach(list,
                                             [&](int item) {
                                               seen.push_back(item);
                                               // Removes a node other than the current one. The
                                               // change is noticed after the callback returns, so
                                               // item 1 is seen and nothing after it.
                                               list.remove(2);
                                             }),
               Tidewell::Common::InvalidOperationError);
  EXPECT_EQ(seen, (std::vector<int>{1})) << "the walk stops at the change";
  // Adding counts as a change just as removing does.
  EXPECT_THROW(ILinkedListExtension::ForEach(list, [&](int) { list.push_back(0); }),
               Tidewell::Common::InvalidOperationError);
}

// std::queue has no public iteration, so the test also makes sure that the walk leaves the size
// and the front as they were.
TEST(QueueForEach, WalksFrontToBackWithoutDequeuing) {
  std::queue<std::string> queue;
  for (const char* s : {"first", "second", "third"}) queue.push(s);
  std::vector<std::string> seen;
  QueueExtension::ForEach(queue, [&](const std::string& item) { seen.push_back(item); });
  EXPECT_EQ(seen, (std::vector<std::string>{"first", "second", "third"}));
  EXPECT_EQ(queue.size(), 3u);
  EXPECT_EQ(queue.front(), "first");
}

TEST(QueueForEach, ChangingTheQueueDuringTheWalkIsAnError) {
  std::queue<int> queue;
  queue.push(1);
  queue.push(2);
  EXPECT_THROW(QueueExtension::ForEach(queue, [&](int) { queue.pop(); }),
               Tidewell::Common::InvalidOperationError);
}

TEST(ReactiveCollectionForEach, ReadsTheCountAnewEachStep) {
  rx::ReactiveCollection<int> collection(std::vector<int>{1, 2, 3, 4});
  std::vector<int> seen;
  ReactiveCollectionExtension::ForEach(collection, [&](int item) {
    seen.push_back(item);
    // Item 1 removes the 4 at the end before it is reached; item 2 then adds 5. The list becomes
    // {1, 2, 3, 5}, and exactly that is visited.
    if (item == 1) collection.RemoveAt(collection.Count() - 1);
    if (item == 2) collection.Add(5);
  });
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 5}));
}

struct PairCase {
  int count;
  Pairs expected;
};

void PrintTo(const PairCase& c, std::ostream* os) {
  *os << c.count << " items";
}

class ForEachPair : public ::testing::TestWithParam<PairCase> {};

TEST_P(ForEachPair, VisitsEveryUnorderedPairOnceLowerIndexFirst) {
  std::vector<int> items;
  // Each value equals its index, so the recorded pairs can be read as index pairs.
  for (int i = 0; i < GetParam().count; ++i) items.push_back(i);
  rx::ReactiveCollection<int> collection(items);
  Pairs seen;
  ReactiveCollectionExtension::ForEachPair(collection,
                                           [&](int a, int b) { seen.emplace_back(a, b); });
  EXPECT_EQ(seen, GetParam().expected);
}

// n items give n(n-1)/2 pairs: none for 0 or 1 items, 1 for two, 3 for three and 6 for four.
INSTANTIATE_TEST_SUITE_P(
    Sizes, ForEachPair,
    ::testing::Values(PairCase{0, {}}, PairCase{1, {}}, PairCase{2, {{0, 1}}},
                      PairCase{3, {{0, 1}, {0, 2}, {1, 2}}},
                      PairCase{4, {{0, 1}, {0, 2}, {0, 3}, {1, 2}, {1, 3}, {2, 3}}}));

TEST(Every, CallsWithEachIndexBelowTheCount) {
  std::vector<int> seen;
  IntExtension::Every(4, [&](int i) { seen.push_back(i); });
  EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3}));
  // Zero and negative counts make no call, so seen keeps the four entries from the first loop.
  IntExtension::Every(0, [&](int i) { seen.push_back(i); });
  IntExtension::Every(-2, [&](int i) { seen.push_back(i); });
  EXPECT_EQ(seen.size(), 4u);
}

}  // namespace
