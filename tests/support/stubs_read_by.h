// The stubs of a linked application that the blocks of given files read: each
// issue's sheets are checked for the exact pins of sheets not built yet that
// they still read.
#pragma once
#include <map>
#include <set>
#include <string>
#include <vector>

#include "executive/link.h"

namespace test_support {

// True when `file` ends with one of `suffixes` (as "speed/spdc.cpp").
inline bool file_is_one_of(const std::string &file,
                           const std::vector<std::string> &suffixes) {
  for (const std::string &own : suffixes)
    if (file.size() >= own.size() &&
        file.compare(file.size() - own.size(), std::string::npos, own) == 0)
      return true;
  return false;
}

// The sources of the stubs in `report` that a block declared in one of the
// files `suffixes` reads (the last linked application gives the files).
inline std::set<std::string>
stubs_read_by_files(const LinkReport &report,
                    const std::vector<std::string> &suffixes) {
  std::map<std::string, std::string> file_of; // "SHEET.BLOCK" -> declaring file
  for (const auto &c : loaded_app()->decl->categories())
    for (const auto &blk : c->blocks())
      file_of[c->path() + "." + blk->name] = blk->at.file;
  std::set<std::string> read;
  for (const StubCell &s : report.stubs)
    for (const std::string &reader : s.readers) {
      const std::string pin = reader.substr(0, reader.find(' '));
      const auto it = file_of.find(pin.substr(0, pin.rfind('.')));
      if (it != file_of.end() && file_is_one_of(it->second, suffixes))
        read.insert(s.source);
    }
  return read;
}

} // namespace test_support
