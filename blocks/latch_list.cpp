#include "blocks/latch_list.h"

#include <atomic>

#include "platform/ztosproc.h"

namespace {

// The lists the readers serve, by number (index 0 unused). Published by the
// list's initialisation and withdrawn by its destruction, which may run in a
// thread of no task (a reset of the module relinks the application), so these
// are atomic stores rather than the interrupt lock.
std::atomic<const LatchListCells*> served[LATCH_LIST_COUNT + 1] = {};

constexpr int kReset = 0, kCleared = 1, kAck = 2;

void log_event(const LatchListCells& c, const TimerValue* time, int text_index) {
  if ((c.opts & LATCH_EVENT_LOG) == 0 || block_port.latch_events == nullptr) return;
  block_port.latch_events(time, c.texts[text_index].c_str());
}

void log_command(const LatchListCells& c, const TimerValue* time, int command) {
  log_event(c, time, c.capacity + command);
}

bool override_on(const LatchListCells& c) { return (c.opts & LATCH_OVERRIDE) != 0 && *c.ovrd == 1; }

struct IntLockGuard {
  std::int32_t key = 0;
  IntLockGuard() { disableTMR(&key); }
  ~IntLockGuard() { restoreTMR(key); }
  IntLockGuard(const IntLockGuard&) = delete;
  IntLockGuard& operator=(const IntLockGuard&) = delete;
};

const LatchListCells* list_of(std::uint32_t list) {
  const std::uint32_t n = list & 0xFF;
  return n >= 1 && n <= LATCH_LIST_COUNT ? served[n].load() : nullptr;
}

// Command times that the readers serve, in their order.
int command_items(const LatchListCells& c, const TimerValue* times[3]) {
  const TimerValue* all[3] = {c.rst_tm, c.clr_tm, c.ack_tm};
  int n = 0;
  for (int k = 0; k < c.command_count; ++k)
    if (all[k]->sec > 0) times[n++] = all[k];
  return n;
}

}  // namespace

void latch_list_pass(const LatchListCells& c) {
  const int n_entries = c.capacity;
  bool changed = false;

  // Reset edge: the reset command's time and event.
  const bool rst = on(*c.rst);
  if (rst && !on(*c.rst_prev)) {
    *c.rst_tm = *c.clock;
    changed = true;
    log_command(c, c.rst_tm, kReset);
  }
  *c.rst_prev = bit(rst);

  if (rst) {
    // Remove every latched entry whose condition is gone (or overridden).
    const int old_count = *c.count;
    bool removed = false;
    for (int p = 0; p < old_count; ++p) {
      const std::int32_t e = *c.order[p];
      if (e <= 0 || e > n_entries) continue;
      if (*c.in[e - 1] == 0 || override_on(c)) {
        *c.order[p] = 0;
        *c.latched[e - 1] = 0;
        *c.sel[e - 1] = 0;
        *c.alm_no[e - 1] = 0;
        *c.ev_tm[e - 1] = TimerValue{0, 0};
        removed = true;
      }
    }
    *c.first_alm = *c.order[0];
    if (removed) {
      // Close up the order list, keeping the order, and renumber.
      int kept = 0;
      for (int p = 0; p < old_count; ++p) {
        const std::int32_t e = *c.order[p];
        if (e <= 0) continue;
        *c.order[p] = 0;
        *c.order[kept] = e;
        ++kept;
        if (e <= n_entries) *c.alm_no[e - 1] = kept;
      }
      *c.count = kept;
      changed = true;
      if (kept == 0) {
        // All cleared: one microsecond after the reset of the same pass.
        *c.latch_ae = 0;
        *c.horn = 0;
        TimerValue t = *c.clock;
        if (t.usec + 1 >= 1000000u) {
          t.sec = wrap_add(t.sec, 1);
          t.usec = t.usec + 1 - 1000000u;
        } else {
          t.usec = t.usec + 1;
        }
        *c.clr_tm = t;
        log_command(c, c.clr_tm, kCleared);
      }
    }
  }

  if ((c.opts & LATCH_ACK) != 0) {
    const bool ack = on(*c.ack);
    if (ack) {
      *c.horn = 0;
      if (!on(*c.ack_prev)) {
        *c.ack_tm = *c.clock;
        changed = true;
        log_command(c, c.ack_tm, kAck);
      }
    }
    *c.ack_prev = bit(ack);
  }

  if ((c.opts & LATCH_FIRST_RST) != 0 && on(*c.fa_rst)) {
    *c.hold = 0;
    *c.first_alm = 0;
  }

  bool any = false;
  const bool blocked = override_on(c);
  for (int k = 0; k < n_entries; ++k) {
    const bool cond = *c.in[k] == 1;
    if (cond) any = true;
    if (cond && *c.latched[k] == 0 && !blocked && *c.count < n_entries) {
      if (*c.count == 0 || *c.hold == 0) *c.first_alm = k + 1;
      *c.horn = 1;
      *c.latch_ae = 1;
      *c.sel[k] = 1;
      *c.latched[k] = 1;
      changed = true;
      *c.order[*c.count] = k + 1;
      *c.count = *c.count + 1;
      *c.hold = *c.count;
      *c.alm_no[k] = *c.count;
      *c.ev_tm[k] = *c.ts[k];
      log_event(c, c.ev_tm[k], k);
    } else if (*c.sel[k] == 0) {
      *c.latched[k] = 0;
      *c.alm_no[k] = 0;
      *c.ev_tm[k] = TimerValue{0, 0};
    }
  }
  *c.logical_or = bit(any);

  *c.changed = bit(changed);
  if (changed) {
    *c.changes = wrap_add(*c.changes, 1);
    if (*c.changes == 0) *c.changes = 1;
  }
}

void latch_list_publish(const LatchListCells* c) {
  if (c->list_number < 1 || c->list_number > LATCH_LIST_COUNT) return;
  served[c->list_number].store(c);
}

void latch_list_withdraw(const LatchListCells* c) {
  for (auto& s : served) {
    const LatchListCells* expected = c;
    s.compare_exchange_strong(expected, nullptr);
  }
}

std::int32_t latch_list_size(std::int32_t list) {
  IntLockGuard lock;
  const LatchListCells* c = list_of(static_cast<std::uint32_t>(list));
  if (c == nullptr) return 0;
  int n = 0;
  while (n < c->capacity && *c->order[n] != 0) ++n;
  const TimerValue* times[3];
  n += command_items(*c, times);
  return n & 0xFFFF;
}

std::int32_t latch_list_item(std::uint32_t list, std::uint32_t item, std::uint16_t* id, TimerValue* time) {
  IntLockGuard lock;
  const LatchListCells* c = list_of(list);
  if (c == nullptr) return 0;
  const TimerValue* times[3];
  const int commands = command_items(*c, times);
  if (item < static_cast<std::uint32_t>(commands)) {
    // The command ids follow the entries: N+1 reset, N+2 all cleared, N+3 acknowledge.
    const TimerValue* all[3] = {c->rst_tm, c->clr_tm, c->ack_tm};
    int k = 0;
    while (all[k] != times[item]) ++k;
    *id = static_cast<std::uint16_t>(c->capacity + 1 + k);
    *time = *times[item];
    return 1;
  }
  const std::uint32_t position = item - static_cast<std::uint32_t>(commands);
  if (position >= static_cast<std::uint32_t>(c->capacity + 2)) return 0;
  const std::int32_t e = *c->order[position];
  if (e <= 0 || e > c->capacity) return 0;
  *id = static_cast<std::uint16_t>(e);
  *time = *c->ev_tm[e - 1];
  return 1;
}

std::vector<LatchListInfo> latch_list_infos() {
  std::vector<LatchListInfo> v;
  for (int n = 1; n <= LATCH_LIST_COUNT; ++n) {
    const LatchListCells* c = served[n].load();
    if (c == nullptr || c->path == nullptr || c->entry_texts == nullptr) continue;
    v.push_back({n, *c->path, *c->entry_texts});
  }
  return v;
}

std::vector<std::string> latch_list_texts(const std::string& path, const std::vector<std::string>& entry_texts) {
  std::vector<std::string> t;
  t.reserve(entry_texts.size() + 3);
  for (std::size_t k = 0; k < entry_texts.size(); ++k)
    t.push_back(entry_texts[k].empty() ? std::string()
                                       : path + ".SEL_" + std::to_string(k + 1) + "," + entry_texts[k] + ",,500");
  t.push_back(path + ",Reset command activated,,1");
  t.push_back(path + ",All events cleared,,1");
  t.push_back(path + ",Acknowledge command activated,,1");
  return t;
}
