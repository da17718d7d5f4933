// Memory of the block objects of one declared application, kept by where each
// block runs: one arena per rate group and task function, so that a pass walks
// the objects of its own group only, task function after task function, and
// no line it reads is shared with a block it does not run.
//
// A block object never moves (pin handles, group members and sheet code hold
// its address), so it is placed when it is made, at declaration, by what the
// declaration knows then: its rate group, and the task function of the
// sequence that places it. Within an arena the objects follow one another in
// declaration order. Blocks that no numbered sequence places when they are
// declared (members of a group block, blocks placed after a named step or
// placed later, blocks that do not run) share their group's arena 0; blocks
// of no rate group have one arena of their own.
#pragma once
#include <cstddef>
#include <map>
#include <utility>
#include <vector>

#include "executive/app_types.h"

class BlockArenas {
 public:
  BlockArenas() = default;
  BlockArenas(const BlockArenas&) = delete;
  BlockArenas& operator=(const BlockArenas&) = delete;
  ~BlockArenas();

  // Memory for an object of `size` bytes aligned to `align` in the arena of
  // (group, task function); task_fn 0 for a block no numbered task function
  // places at declaration. Freed only with the arenas.
  void* allocate(std::size_t size, std::size_t align, RateGroup group, int task_fn);

 private:
  struct Arena {
    std::byte* next = nullptr;
    std::byte* end = nullptr;
  };
  struct Chunk {
    std::byte* memory;
    std::size_t bytes, align;
  };
  std::byte* chunk(std::size_t bytes, std::size_t align);

  std::map<std::pair<int, int>, Arena> arenas_;
  std::vector<Chunk> chunks_;
};
