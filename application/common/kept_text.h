// Texts built while the application is declared (names made from a
// controller's code, texts of text blocks) for tables and blocks that keep
// plain pointers to them: each distinct text is kept once for the life of the
// program.
#pragma once
#include <mutex>
#include <set>
#include <string>

namespace kept_text {

inline const char* kept(const std::string& text) {
  static std::mutex lock;
  static std::set<std::string> texts;
  const std::lock_guard<std::mutex> hold(lock);
  return texts.insert(text).first->c_str();
}

}  // namespace kept_text
