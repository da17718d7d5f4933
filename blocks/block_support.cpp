#include "blocks/block_support.h"

#include <cstring>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <utility>

#include "executive/link.h"
#include "platform/kernel.h"

namespace {

// Where each block object sits in the loaded application (category, block),
// rebuilt whenever an entry no longer matches the application loaded now.
struct BlockIndex {
  std::mutex lock;
  std::unordered_map<const void*, std::pair<std::size_t, std::size_t>> where;
};

BlockIndex& block_index() {
  static BlockIndex index;
  return index;
}

const BlockDecl* at(const LoadedApp& app, std::pair<std::size_t, std::size_t> pos, const void* block) {
  const auto& cats = app.decl->categories();
  if (pos.first >= cats.size()) return nullptr;
  const auto& blocks = cats[pos.first]->blocks();
  if (pos.second >= blocks.size()) return nullptr;
  const BlockDecl* b = blocks[pos.second].get();
  return b->object.get() == block ? b : nullptr;
}

}  // namespace

float block_period(const void* block) {
  const LoadedApp* app = loaded_app();
  if (app == nullptr || !app->decl) throw std::logic_error("block_period: no application loaded");
  BlockIndex& index = block_index();
  std::unique_lock<std::mutex> guard(index.lock);
  if (auto it = index.where.find(block); it != index.where.end())
    if (const BlockDecl* b = at(*app, it->second, block)) return rate_group_period(b->group);
  guard.unlock();
  // The first block of a newly loaded application indexes all of them: sized
  // once and filled a category at a time outside the lock, so that the
  // platform's tasks get the CPU in between (nothing else uses the index while
  // the blocks initialise).
  const auto& cats = app->decl->categories();
  std::size_t count = 0;
  for (const auto& c : cats) count += c->blocks().size();
  std::unordered_map<const void*, std::pair<std::size_t, std::size_t>> where;
  where.reserve(count);
  for (std::size_t c = 0; c < cats.size(); ++c) {
    platform::preempt_point();
    const auto& blocks = cats[c]->blocks();
    for (std::size_t i = 0; i < blocks.size(); ++i) where[blocks[i]->object.get()] = {c, i};
  }
  guard.lock();
  index.where.swap(where);
  guard.unlock();
  platform::preempt_point();
  platform::clear_gradually(where);  // the previous application's index, after a reset
  where = {};
  guard.lock();
  if (auto it = index.where.find(block); it != index.where.end())
    if (const BlockDecl* b = at(*app, it->second, block)) return rate_group_period(b->group);
  throw std::logic_error("block_period: not a block of the loaded application");
}

const char* numbered(const char* prefix, int k) {
  static std::mutex lock;
  static std::set<std::string> names;  // nodes never move: c_str() stays valid
  std::lock_guard<std::mutex> guard(lock);
  return names.insert(std::string(prefix) + std::to_string(k)).first->c_str();
}

// Both copies run every pass of their blocks while the source rarely changes:
// the element is written only when it differs from what the copy would make
// of the source, so an unchanged text costs a compare and no store.
void copy_text_39(Text40& dst, const char* src) {
  Text40 text{};
  std::memcpy(text.c, src, strnlen(src, TEXT_LEN - 1));
  if (std::memcmp(dst.c, text.c, TEXT_LEN) != 0) dst = text;
}

void copy_text_plain(Text40& dst, const Text40& src) {
  if (&dst == &src) return;
  // Same 40 bytes with a terminator in the last: the copy would change nothing
  // (the usual case of zero-padded texts, and a compare of fixed size).
  if (dst.c[TEXT_LEN - 1] == '\0' && std::memcmp(dst.c, src.c, TEXT_LEN) == 0) return;
  const std::size_t n = strnlen(src.c, TEXT_LEN - 1);
  if (dst.c[n] == '\0' && std::memcmp(dst.c, src.c, n) == 0) return;
  std::memcpy(dst.c, src.c, n);
  dst.c[n] = '\0';
}
