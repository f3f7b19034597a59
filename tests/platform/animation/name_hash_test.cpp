/*
 * Pins the name hash to 32-bit FNV-1a results for fixed strings and checks that letter case and
 * spelling change it while the string's type does not.
 */
#include "animation/name_hash.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

TEST(NameHash, MatchesThirtyTwoBitFnv1a) {
  struct Case {
    const char* name;
    std::uint32_t expected;
  };
  for (const Case& c :
       {Case{"", 0x811c9dc5u}, Case{"a", 0xe40c292cu}, Case{"foobar", 0xbf9cf968u}}) {
    // The cast compares 32 bits whatever integer type the hash returns.
    EXPECT_EQ(static_cast<std::uint32_t>(animation::NameHash(c.name)), c.expected) << c.name;
  }
}

TEST(NameHash, IsCaseSensitiveAndTellsStateNamesApart) {
  EXPECT_NE(animation::NameHash("Open"), animation::NameHash("open"));
  EXPECT_NE(animation::NameHash("Open"), animation::NameHash("Close"));
  EXPECT_EQ(animation::NameHash("Open"), animation::NameHash(std::string("Open")));
}

}  // namespace
