// The memory a pass touches, laid out by pass order: block objects by rate
// group and task function.
#include <gtest/gtest.h>


#include "executive/declare.h"
#include "toy_app.h"

namespace {

using toy::AName;

TEST(Layout, BlockObjectsOfATaskFunctionLieTogether) {
  AppDecl decl;
  SheetDecl& s = decl.sheet("OBJ");
  PassSeq r10{RateGroup::R10, 1, 1};
  PassSeq r160{RateGroup::R160, 1, 1};
  PassSeq r10_2{RateGroup::R10, 2, 1};
  AName& a = s.add<AName>("A", r10, {1.0});
  s.add<AName>("B", r160, {1.0});
  s.add<AName>("C", r10_2, {1.0});
  s.block<AName>("NOT_PLACED", RateGroup::R10);
  AName& d = s.add<AName>("D", r10, {1.0});
  SheetDecl& t = decl.sheet("OBJ2");
  AName& e = t.add<AName>("E", r10, {1.0});
  // A, D and E follow one another, whatever was declared in between.
  EXPECT_EQ(&d, &a + 1);
  EXPECT_EQ(&e, &d + 1);
}

}  // namespace
