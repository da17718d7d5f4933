// The checks the whole-application link tests share: a fixture that links
// every registered sheet, the exact set of stubs a group of files reads (with
// the read set printed as pasteable lines on a mismatch), steps that run in a
// task function in a given order, and saved tunables with their initial
// values and limits.
#pragma once
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "executive/link.h"
#include "executive/registry.h"
#include "support/pass_order.h"
#include "support/stubs_read_by.h"

namespace test_support {

// Every registered sheet, linked with stubs allowed. The tests read the
// link's report and the loaded application's tables and listings, which a
// link of the same sheets makes the same again: so the whole application is
// linked once a program, and again only when another link (a bench of some
// sheets) has replaced it since. A replacement can reuse the freed memory of
// the one it replaced, so the loaded application is recognised by its sizes
// too, not by its address alone.
inline const LinkReport& link_whole_application() {
  static LinkReport report;
  struct Seen {
    const LoadedApp* app = nullptr;
    const AppDecl* decl = nullptr;
    std::size_t vars = 0, categories = 0, connections = 0;
    bool operator==(const Seen&) const = default;
  };
  const auto seen = [] {
    const LoadedApp* now = loaded_app();
    if (now == nullptr) return Seen{};
    return Seen{now, now->decl.get(), now->vars.size(), now->category_names.size(), now->connections.size()};
  };
  static Seen linked;
  if (linked.app == nullptr || seen() != linked) {
    report = link_application(declare_sheets(all_sheets()), {.allow_stubs = true});
    linked = seen();
  }
  return report;
}

// Links the whole application before each test.
struct WholeAppLink : ::testing::Test {
  LinkReport report;
  void SetUp() override { report = link_whole_application(); }
};

// Links the whole application once for a test suite, with the pass order's
// positions (step -> task function, index).
class WholeAppLinkOnce : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    report_ = new LinkReport(link_whole_application());
    at_ = new std::map<std::string, std::pair<std::string, int>>(pass_order_positions());
  }
  static void TearDownTestSuite() {
    delete report_;
    delete at_;
    report_ = nullptr;
    at_ = nullptr;
  }
  static inline LinkReport* report_ = nullptr;
  static inline std::map<std::string, std::pair<std::string, int>>* at_ = nullptr;
};

// `read` is exactly `expected`; on a mismatch the read set is printed as
// lines to paste into the expected set.
inline void expect_stubs(const std::set<std::string>& read, const std::set<std::string>& expected) {
  std::ostringstream listed;
  for (const std::string& s : read) listed << "    \"" << s << "\",\n";
  EXPECT_EQ(read, expected) << listed.str();
}

// The stubs that blocks declared in `files` read are exactly `expected`.
inline void expect_stubs_read_by(const LinkReport& report, const std::vector<std::string>& files,
                                 const std::set<std::string>& expected) {
  expect_stubs(stubs_read_by_files(report, files), expected);
}

// `stubs` with a stub inside a user-block instance named by the instance's
// path instead of its category's number.
inline std::set<std::string> stubs_by_path(const std::set<std::string>& stubs) {
  std::map<std::string, std::string> path_of;  // instance category -> path
  for (const auto& [path, cat] : loaded_app()->instance_cats) path_of[cat] = path;
  std::set<std::string> named;
  for (const std::string& s : stubs) {
    const auto dot = s.find('.');
    const auto it = path_of.find(s.substr(0, dot));
    named.insert(it == path_of.end() ? s : it->second + s.substr(dot));
  }
  return named;
}

// Steps that run in one task function, in this order.
struct StepsInOrder {
  std::string task;
  std::vector<std::string> steps;
};

// Each step of `order` runs in its task function, after the step before it.
inline void expect_in_order(const std::map<std::string, std::pair<std::string, int>>& at,
                            const std::vector<StepsInOrder>& order) {
  for (const StepsInOrder& o : order) {
    int last = -1;
    for (const std::string& step : o.steps) {
      const auto it = at.find(step);
      if (it == at.end()) {
        ADD_FAILURE() << step << " runs nowhere (expected in " << o.task << ")";
        break;
      }
      EXPECT_EQ(it->second.first, o.task) << step;
      EXPECT_GT(it->second.second, last) << step << " in " << o.task;
      last = it->second.second;
    }
  }
}

// The same, from the last linked application's pass order.
inline void expect_in_order(const std::vector<StepsInOrder>& order) { expect_in_order(pass_order_positions(), order); }

// Each (step, task function) row: the step runs in that task function.
inline void expect_in_tasks(const std::map<std::string, std::pair<std::string, int>>& at,
                            const std::vector<std::pair<std::string, std::string>>& rows) {
  for (const auto& [step, task] : rows) {
    const auto it = at.find(step);
    if (it == at.end()) {
      ADD_FAILURE() << step << " runs nowhere (expected in " << task << ")";
      continue;
    }
    EXPECT_EQ(it->second.first, task) << step;
  }
}

// True when step `a` runs before step `b` in the same task function (false
// when either runs nowhere).
inline bool runs_before(const std::map<std::string, std::pair<std::string, int>>& at, const std::string& a,
                        const std::string& b) {
  const auto x = at.find(a), y = at.find(b);
  return x != at.end() && y != at.end() && x->second.first == y->second.first && x->second.second < y->second.second;
}

// "SHEET.BLOCK.PIN" -> its declaration, for every pin of `app`.
inline std::map<std::string, const PinDecl*> pins_by_name(const AppDecl& app) {
  std::map<std::string, const PinDecl*> pins;
  for (const auto& c : app.categories())
    for (const auto& blk : c->blocks())
      for (const PinDecl& p : blk->pins) pins[c->path() + "." + blk->name + "." + p.name] = &p;
  return pins;
}

// The pins of the last linked application.
inline std::map<std::string, const PinDecl*> linked_pins() { return pins_by_name(*loaded_app()->decl); }

// A saved tunable with its initial value and limits.
struct Tunable {
  const char* pin;
  double init, min, max;
};

// Each row is a saved tunable with limits, its initial value and limits as
// given (compared as the single-precision values the controller keeps).
inline void expect_saved_tunables(const std::map<std::string, const PinDecl*>& pins,
                                  const std::vector<Tunable>& rows) {
  for (const Tunable& t : rows) {
    const auto it = pins.find(t.pin);
    if (it == pins.end()) {
      ADD_FAILURE() << "no pin " << t.pin;
      continue;
    }
    const PinDecl& p = *it->second;
    if (!(p.tunable && p.saved && p.extra)) {
      ADD_FAILURE() << t.pin << " is not a saved tunable with limits";
      continue;
    }
    EXPECT_FLOAT_EQ(static_cast<float>(p.init), static_cast<float>(t.init)) << t.pin;
    EXPECT_FLOAT_EQ(static_cast<float>(p.extra->min), static_cast<float>(t.min)) << t.pin;
    EXPECT_FLOAT_EQ(static_cast<float>(p.extra->max), static_cast<float>(t.max)) << t.pin;
  }
}

}  // namespace test_support
