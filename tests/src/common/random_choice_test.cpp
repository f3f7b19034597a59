/*
 * Checks the random helpers: weighted choice, random elements, shuffling, booleans, ranges and
 * strings. Most tests seed the shared Random first, so that a run can be repeated, then draw many
 * times and look at the set or the shares of the results. Edge inputs such as empty collections,
 * zero weights, negative limits and NaN are checked for an exact result, an exception or a logged
 * warning.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "common/bool_extension.h"
#include "common/errors.h"
#include "common/int_extension.h"
#include "common/linked_list_extension.h"
#include "common/list_extension.h"
#include "common/random.h"
#include "common/utils_string.h"
#include "common/vector_extensions.h"
#include "common/weight_extension.h"
#include "logging/log.h"

namespace {

using namespace Quenby::Common::Extensions;
using Quenby::Common::Misc::Random;

struct Item : IWeighted {
  Item(std::string n, int w) : name(std::move(n)), weight(w) {}
  int Weight() const override { return weight; }
  std::string name;
  int weight;
};

// Collects the warnings of the engine log while alive.
class WarningLog {
 public:
  // The callback captures this and appends to lines, so it has to be unsubscribed before lines is
  // destroyed; the destructor body does that.
  WarningLog()
      : subscription_(logging::Subscribe(
            [this](std::string_view text, std::string_view, logging::LogType type) {
              if (type == logging::LogType::Warning) lines.emplace_back(text);
            })) {}
  ~WarningLog() { subscription_.Dispose(); }
  std::vector<std::string> lines;

 private:
  rx::Disposable subscription_;
};

// An item that is not drawn at all gets no entry in the map, so callers must treat a missing name
// as 0.
std::map<std::string, int> CountDraws(const std::vector<std::shared_ptr<Item>>& items, int n) {
  std::map<std::string, int> counts;
  for (int i = 0; i < n; ++i) ++counts[WeightExtension::GetRandomWeight(items)->name];
  return counts;
}

// The expected share is the weight divided by the total: weights {1, 0, 3} give 1/4, 0 and 3/4.
struct WeightCase {
  std::vector<int> weights;
  std::vector<double> expected_share;
};

void PrintTo(const WeightCase& c, std::ostream* os) {
  *os << "weights";
  for (int weight : c.weights) *os << " " << weight;
}

class WeightedChoice : public ::testing::TestWithParam<WeightCase> {};

TEST_P(WeightedChoice, EachItemComesUpInProportionToItsWeight) {
  const auto& c = GetParam();
  std::vector<std::shared_ptr<Item>> items;
  for (std::size_t i = 0; i < c.weights.size(); ++i) {
    items.push_back(std::make_shared<Item>("i" + std::to_string(i), c.weights[i]));
  }
  Random::Seed(7);
  constexpr int kDraws = 20000;
  const auto counts = CountDraws(items, kDraws);
  for (std::size_t i = 0; i < c.weights.size(); ++i) {
    const auto it = counts.find("i" + std::to_string(i));
    const int count = it == counts.end() ? 0 : it->second;
    // Weight 0 is compared exactly: a single draw of such an item is a mistake, which a tolerance
    // would hide.
    if (c.expected_share[i] == 0) {
      EXPECT_EQ(count, 0) << "item " << i << " has weight 0";
    } else {
      // The tolerance of 0.015 means 300 of the 20000 draws, over four standard deviations even at
      // a share of one half.
      EXPECT_NEAR(static_cast<double>(count) / kDraws, c.expected_share[i], 0.015) << "item " << i;
    }
  }
}

// Puts the zero weight in the middle, first and last, where a comparison that is off by one would
// pick it.
INSTANTIATE_TEST_SUITE_P(Weights, WeightedChoice,
                         ::testing::Values(WeightCase{{1, 0, 3}, {0.25, 0, 0.75}},
                                           WeightCase{{0, 5}, {0, 1}}, WeightCase{{5, 0}, {1, 0}},
                                           WeightCase{{1, 1, 1, 1}, {0.25, 0.25, 0.25, 0.25}},
                                           WeightCase{{10, 30, 60}, {0.1, 0.3, 0.6}}));

TEST(WeightedChoiceOf, ItemsHeldByValueAreCopiedOut) {
  Random::Seed(1);
  // Weight 0 against weight 1 leaves one possible result, so a single draw is enough.
  const std::array<Item, 2> items{Item{"zero", 0}, Item{"one", 1}};
  EXPECT_EQ(WeightExtension::GetRandomWeight(items).name, "one");
}

TEST(WeightedChoiceOf, NoPositiveTotalIsAnArgumentError) {
  std::vector<std::shared_ptr<Item>> none;
  EXPECT_THROW(WeightExtension::GetRandomWeight(none), Tidewell::Common::ArgumentError);
  // Items that all weigh 0 are treated like an empty list: there is no total to draw from.
  std::vector<std::shared_ptr<Item>> zeros{std::make_shared<Item>("a", 0),
                                           std::make_shared<Item>("b", 0)};
  EXPECT_THROW(WeightExtension::GetRandomWeight(zeros), Tidewell::Common::ArgumentError);
}

TEST(WeightedChoiceOf, AMissingItemIsAnArgumentNullError) {
  // One valid item comes before the null, so the call has to reject the list even though something
  // could be drawn from it.
  std::vector<std::shared_ptr<Item>> items{std::make_shared<Item>("a", 1), nullptr};
  EXPECT_THROW(WeightExtension::GetRandomWeight(items), Tidewell::Common::ArgumentNullError);
}

TEST(ListRandomElement, EveryIndexComesUpAndNoneBeyondTheCount) {
  Random::Seed(11);
  std::vector<int> list{10, 11, 12, 13};
  std::set<int> seen;
  // With 400 draws from four elements, missing one of them is practically impossible, while an
  // index past the end would show up as a foreign value or a crash.
  for (int i = 0; i < 400; ++i) seen.insert(IListExtension::RandomElement(list));
  EXPECT_EQ(seen, (std::set<int>{10, 11, 12, 13}));
  std::vector<int> empty;
  EXPECT_THROW(IListExtension::RandomElement(empty), std::out_of_range);
}

TEST(ListRandomAndRemove, TakesEachElementOutExactlyOnce) {
  Random::Seed(12);
  std::vector<std::string> list{"a", "b", "c", "d"};
  std::multiset<std::string> taken;
  while (!list.empty()) taken.insert(*IListExtension::GetRandomAndRemove(list));
  // A multiset would reveal an element taken twice, which a plain set would swallow.
  EXPECT_EQ(taken, (std::multiset<std::string>{"a", "b", "c", "d"}));
}

TEST(ListRandomAndRemove, AnEmptyListWarnsAndGivesNothing) {
  WarningLog log;
  std::vector<int> empty;
  // An empty list gives an empty optional and a warning here, whereas RandomElement on the same
  // kind of list throws.
  EXPECT_EQ(IListExtension::GetRandomAndRemove(empty), std::nullopt);
  EXPECT_EQ(log.lines, (std::vector<std::string>{"Trying to get random from empty collection!"}));
}

TEST(LinkedListRandom, EveryPositionComesUp) {
  Random::Seed(13);
  std::list<int> list{1, 2, 3};
  std::set<int> seen;
  for (int i = 0; i < 300; ++i) seen.insert(*ILinkedListExtension::RandomElement(list));
  EXPECT_EQ(seen, (std::set<int>{1, 2, 3}));
  // RandomElement must leave the list alone, unlike GetRandomAndRemove in the next test.
  EXPECT_EQ(list.size(), 3u);
}

TEST(LinkedListRandom, RemovalTakesTheFirstNodeHoldingTheValue) {
  Random::Seed(14);
  std::list<int> list{7, 7, 7};
  EXPECT_EQ(ILinkedListExtension::GetRandomAndRemove(list), 7);
  // One of the three equal nodes goes. Removing by value with std::list::remove would have emptied
  // the list.
  EXPECT_EQ(list, (std::list<int>{7, 7}));
  std::list<int> distinct{1, 2, 3, 4};
  std::multiset<int> taken;
  while (!distinct.empty()) taken.insert(*ILinkedListExtension::GetRandomAndRemove(distinct));
  EXPECT_EQ(taken, (std::multiset<int>{1, 2, 3, 4}));
}

TEST(LinkedListRandom, AnEmptyListWarnsAndGivesNothing) {
  WarningLog log;
  std::list<int> empty;
  EXPECT_EQ(ILinkedListExtension::RandomElement(empty), std::nullopt);
  EXPECT_EQ(ILinkedListExtension::GetRandomAndRemove(empty), std::nullopt);
  // Two identical lines, one for each of the two calls.
  EXPECT_EQ(log.lines,
            (std::vector<std::string>(2, "Trying to get random from empty collection!")));
}

TEST(Shuffle, KeepsTheElementsAndReachesEveryOrderEvenly) {
  Random::Seed(15);
  std::map<std::vector<int>, int> orders;
  constexpr int kRuns = 60000;
  for (int i = 0; i < kRuns; ++i) {
    // Each run starts from the same order, so the counts show the effect of a single shuffle.
    std::vector<int> list{1, 2, 3};
    IListExtension::Shuffle(list);
    ++orders[list];
  }
  ASSERT_EQ(orders.size(), 6u) << "all 3! orders occur and nothing else";
  for (const auto& [order, count] : orders) {
    // An even shuffle gives 60000 / 6 = 10000 per order, with a standard deviation of about 91.
    // Swapping each position with any of the three would give orders 4/27 or 5/27 of the runs,
    // about 8889 or 11111, well outside the 400 allowed.
    EXPECT_NEAR(count, kRuns / 6, 400) << order[0] << order[1] << order[2];
  }
}

TEST(Shuffle, EmptyAndSingleListsStayAsTheyAre) {
  std::vector<int> empty;
  IListExtension::Shuffle(empty);
  EXPECT_TRUE(empty.empty());
  std::vector<int> one{9};
  IListExtension::Shuffle(one);
  EXPECT_EQ(one, (std::vector<int>{9}));
}

struct BoolCase {
  float probability;
  double expected_share;
};

void PrintTo(const BoolCase& c, std::ostream* os) {
  *os << "probability " << c.probability;
}

class RandomBool : public ::testing::TestWithParam<BoolCase> {};

TEST_P(RandomBool, IsTrueAsOftenAsTheClampedProbability) {
  Random::Seed(16);
  constexpr int kDraws = 20000;
  int hits = 0;
  // The bool adds 0 or 1, so hits counts the true results.
  for (int i = 0; i < kDraws; ++i) hits += BoolExtension::RandomBool(GetParam().probability);
  EXPECT_NEAR(static_cast<double>(hits) / kDraws, GetParam().expected_share, 0.015);
  // The ends are exact: probability 0 must not give a single true, and probability 1 not a single
  // false. The tolerance above would let a few through.
  if (GetParam().expected_share == 0) {
    EXPECT_EQ(hits, 0);
  }
  if (GetParam().expected_share == 1) {
    EXPECT_EQ(hits, kDraws);
  }
}

// Values outside 0 to 1 are clamped, so -1 acts as 0 and 2 as 1. NaN counts as 0.
INSTANTIATE_TEST_SUITE_P(Probabilities, RandomBool,
                         ::testing::Values(BoolCase{0.0f, 0}, BoolCase{-1.0f, 0}, BoolCase{NAN, 0},
                                           BoolCase{0.25f, 0.25}, BoolCase{0.5f, 0.5},
                                           BoolCase{1.0f, 1}, BoolCase{2.0f, 1}));

TEST(RandomInRange, IntegerMaxIsIncluded) {
  Random::Seed(17);
  std::set<int> seen;
  for (int i = 0; i < 600; ++i) seen.insert(IntExtension::RandomInRange(5));
  // A maximum of 5 means six possible values, with both 0 and 5 among them. A maximum of 0 leaves
  // just 0, and a negative one is refused.
  EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3, 4, 5}));
  EXPECT_EQ(IntExtension::RandomInRange(0), 0);
  EXPECT_THROW(IntExtension::RandomInRange(-1), Tidewell::Common::ArgumentError);
}

TEST(RandomInRange, FloatStaysBetweenTheEndsInEitherOrder) {
  Random::Seed(18);
  for (int i = 0; i < 500; ++i) {
    const float a = Vector2Extension::RandomInRange({1.0f, 3.0f});
    // ASSERT ends the test at the first value out of range instead of reporting up to 500 of them.
    ASSERT_GE(a, 1.0f);
    ASSERT_LE(a, 3.0f);
    // The ends are swapped here, and the result must still lie between 1 and 3.
    const float b = Vector2Extension::RandomInRange({3.0f, 1.0f});
    ASSERT_GE(b, 1.0f);
    ASSERT_LE(b, 3.0f);
  }
}

TEST(RandomString, HasTheLengthAndOnlyAlphabetCharactersAndFollowsTheSeed) {
  namespace String = Quenby::Common::Misc::Utils::String;
  Random::Seed(19);
  const std::string a = String::RandomString(64);
  EXPECT_EQ(a.size(), 64u);
  EXPECT_EQ(a.find_first_not_of(String::kRandomStringAlphabet), std::string::npos);
  // Seeding again with the same number must repeat the string, which shows that it is drawn from
  // the shared Random.
  Random::Seed(19);
  EXPECT_EQ(String::RandomString(64), a);
  EXPECT_EQ(String::RandomString(0), "");
  // A negative length gives an empty string, as 0 does, rather than an error or a huge unsigned
  // size.
  EXPECT_EQ(String::RandomString(-3), "");
}

}  // namespace
