// The piecewise sort must give exactly what std::stable_sort gives, across the
// boundaries of its runs and merges, with many equal keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <random>
#include <utility>
#include <vector>

#include "platform/kernel.h"

TEST(GradualSort, MatchesStableSortAcrossRunBoundaries) {
  std::mt19937 random(7);
  for (const std::size_t n : {0u, 1u, 2u, 511u, 512u, 513u, 1024u, 1537u, 5000u, 16384u}) {
    SCOPED_TRACE(n);
    // (key, original place): few keys, so stability shows in the places.
    std::vector<std::pair<int, std::size_t>> v(n);
    for (std::size_t k = 0; k < n; ++k) v[k] = {static_cast<int>(random() % 37), k};
    const auto by_key = [](const auto& a, const auto& b) { return a.first < b.first; };
    auto expected = v;
    std::stable_sort(expected.begin(), expected.end(), by_key);
    platform::stable_sort_gradually(v, by_key);
    EXPECT_EQ(v, expected);
  }
}
