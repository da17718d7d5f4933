// Each sheet's blocks are declared in one file, the sheet's own; interface
// sheets (IFACE_*) also receive the copies other sheets publish into them.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "executive/link.h"
#include "executive/registry.h"

TEST(SheetFiles, EachSheetIsDeclaredInItsOwnFile) {
  const LinkReport r = link_application(declare_sheets(all_sheets()), {.allow_stubs = true});
  ASSERT_TRUE(r.ok());
  // A header's place can come out relative to the build folder
  // ("../../application/..." where a compiler cache rewrote the paths): the
  // places are compared from "application/" on.
  const auto from_root = [](std::string f) {
    while (f.rfind("../", 0) == 0) f.erase(0, 3);
    return f;
  };
  std::map<std::string, std::string> registered_at;  // sheet -> file of its registration
  for (const SheetEntry& e : registered_sheets()) registered_at[e.name] = from_root(e.at.file);
  std::map<std::string, std::set<std::string>> files;  // sheet -> files declaring its blocks
  for (const auto& c : loaded_app()->decl->categories()) {
    if (c->is_instance()) continue;  // an instance's blocks come from its user-block type
    for (const auto& b : c->blocks()) files[c->path()].insert(from_root(b->at.file));
  }
  // A header beside the sheet's file may hold what two sheets of one area share,
  // and application/common/ the families and idioms shared across areas.
  const auto folder = [](const std::string& f) { return f.substr(0, f.rfind('/') + 1); };
  const auto common = [](const std::string& f) { return f.rfind("application/common/", 0) == 0; };
  for (const auto& [sheet, where] : files) {
    const auto reg = registered_at.find(sheet);
    if (sheet.rfind("IFACE_", 0) == 0) {
      // Copies published by other sheets; the sheet's own blocks are in its file.
      if (reg != registered_at.end()) {
        EXPECT_TRUE(where.count(reg->second)) << sheet;
      }
      continue;
    }
    ASSERT_NE(reg, registered_at.end()) << sheet << " has blocks but no registration";
    for (const std::string& f : where) {
      const bool shared_header = f.size() > 2 && f.compare(f.size() - 2, 2, ".h") == 0 && folder(f) == folder(reg->second);
      EXPECT_TRUE(f == reg->second || shared_header || common(f)) << sheet << " has blocks in " << f;
    }
  }
}
