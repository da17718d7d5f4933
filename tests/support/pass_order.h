// Where each step of the last linked application runs: its task function and
// its index in that task function's pass, from the link's pass-order listing.
#pragma once
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "executive/link.h"

namespace test_support {

// "SHEET.BLOCK" -> (task function, index in its pass).
inline std::map<std::string, std::pair<std::string, int>> pass_order_positions() {
  std::map<std::string, std::pair<std::string, int>> at;
  std::istringstream in(link_listing_pass_order());
  for (std::string line; std::getline(in, line);) {
    std::istringstream f(line);
    std::string task, index, what;
    std::getline(f, task, '\t');
    std::getline(f, index, '\t');
    std::getline(f, what, '\t');
    at[what] = {task, std::stoi(index)};
  }
  return at;
}

// Task function -> its steps in the order they run.
inline std::map<std::string, std::vector<std::string>> pass_order_by_task() {
  std::map<std::string, std::vector<std::string>> listed;
  std::istringstream in(link_listing_pass_order());
  for (std::string line; std::getline(in, line);) {
    std::istringstream f(line);
    std::string task, index, what;
    std::getline(f, task, '\t');
    std::getline(f, index, '\t');
    std::getline(f, what, '\t');
    listed[task].push_back(what);
  }
  return listed;
}

}  // namespace test_support
