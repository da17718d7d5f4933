// Every registered sheet links together with the others: no block declared
// twice, no second writer, no placement key used twice, no misspelt pin.
#include <gtest/gtest.h>

#include "executive/link.h"
#include "executive/registry.h"

TEST(Registry, EveryRegisteredSheetLinksTogether) {
  const auto sheets = registered_sheets();
  ASSERT_FALSE(sheets.empty());
  for (std::size_t k = 1; k < sheets.size(); ++k) EXPECT_LT(std::string(sheets[k - 1].name), sheets[k].name);
  const LinkReport r = link_application(declare_sheets(all_sheets()), {.allow_stubs = true});
  for (const std::string& e : r.errors) ADD_FAILURE() << e;
}
