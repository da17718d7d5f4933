/*
 * Simulates MSCAN controllers and their buses in memory, with one mutex guarding the shared State.
 * A transmit request fills a buffer, move_one picks the winning frame of a bus and queues it at
 * the receivers, and service hands queued events to the callbacks of the controller block. A
 * buffer freed this way asks the pop callback for its next frame, which keeps the loop going. The
 * stepping calls drive this on the caller's thread, worker_loop on a thread of its own. Callbacks
 * run with the state lock released, because the driver calls they may make take that same
 * non-recursive lock.
 */
#include "host/can_bus.h"

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>

#include "host/kernel.h"
#include "host/platform_services.h"

namespace host {
namespace {

using Image = std::array<std::uint8_t, kMSCANImageBytes>;

// Register bases of the board's four controllers.
constexpr std::uint32_t kRegisterBase[kMSCANControllers] = {0x80001300u, 0x80001380u, 0x80002300u,
                                                            0x80002380u};
constexpr std::uint32_t kRegisterSpan = 0x40;
constexpr std::size_t kRxBuffers = 5;
constexpr int kTxBuffers = 3;
constexpr std::uint32_t kDefaultBitRate = 500'000;

// A buffer starts unarmed, so an idle controller raises no transmit-empty event. MSCANTxRequest
// arms it; it stays armed while the pop callback keeps supplying frames and is disarmed when that
// callback has none.
struct TxBuffer {
  bool loaded = false;
  bool armed = false;  // its transmit-empty interrupt asks for the next frame
  Image image{};
};

struct Controller {
  int bus = 0;
  bool open = false;
  bool int_enabled = false;
  // Borrowed from the caller, who must keep it alive while the controller is open; non-null
  // exactly while open is true. Filters and CANRIER are read through it at the time of use, so
  // later changes to them count, whereas rate is fixed at opening.
  MSCANControllerBlock* block = nullptr;
  std::uint32_t rate = 0;
  TxBuffer tx[kTxBuffers];
  std::deque<Image> rx;                  // received frames not yet handed over
  std::deque<std::uint8_t> status_events;  // CANRFLG at each status-change interrupt
  std::uint8_t rflg = 0;                 // RSTAT in bits 5-4, TSTAT in bits 3-2
  std::uint64_t overruns = 0;
};

// A test node has no acceptance filter and no queue limit. Its number is its index in
// State::nodes, so nodes are only appended, and a reset makes old numbers invalid.
struct TestNode {
  int bus = 0;
  std::uint32_t rate = 0;
  std::deque<CanBusFrame> queue;
  std::vector<CanBusFrame> received;
};

struct Bus {
  std::uint32_t rate = kDefaultBitRate;
  std::uint64_t frames = 0;
  // Owned here: closed when the capture stops, when another one replaces it, or at a reset.
  std::FILE* capture = nullptr;
};

// m guards the fields below it. Free-running mode has to be ended through can_bus_set_mode or
// can_bus_reset before the program exits, since destroying a std::thread that is still joinable
// terminates the process.
struct State {
  std::mutex m;
  std::condition_variable cv;
  Controller ctl[kMSCANControllers];
  Bus bus[kCanBuses];
  std::vector<TestNode> nodes;
  CanBusMode mode = CanBusMode::stepped;
  std::thread worker;
  bool stop = false;
};

State& st() {
  static State s;
  return s;
}

using Lock = std::unique_lock<std::mutex>;

bool valid_controller(int c) { return c >= 0 && c < kMSCANControllers; }
bool valid_bus(int b) { return b >= 0 && b < kCanBuses; }

// Either half reading 3 counts as bus-off: rflg 0x30 (receiver) and 0x0C (transmitter) both
// qualify.
bool bus_off(const Controller& c) { return ((c.rflg >> 4) & 3) == 3 || ((c.rflg >> 2) & 3) == 3; }

// Data byte j of an image: two registers per 32-bit word.
constexpr std::size_t data_pos(int j) { return 8 + static_cast<std::size_t>(j / 2) * 4 + j % 2; }

// Identifier registers IDR0-IDR3 of a frame.
void id_registers(const CanBusFrame& f, std::uint8_t idr[4]) {
  // The 11 bits fill IDR0 and the top three bits of IDR1. Identifier 0x123 gives 0x24, 0x60, or
  // 0x24, 0x70 as a remote frame.
  if (!f.extended) {
    const std::uint32_t id = f.id & 0x7FF;
    idr[0] = static_cast<std::uint8_t>(id >> 3);
    idr[1] = static_cast<std::uint8_t>(((id & 7) << 5) | (f.remote ? 0x10 : 0));
    idr[2] = 0;
    idr[3] = 0;
  } else {
    // The 29 bits are split 8, 3, 3, 8 and 7 around the two fixed bits 0x18 of IDR1. Identifier
    // 0x12345678 gives 0x91, 0xB8, 0xAC, 0xF0. Bit 0x08 is what frame_of_image uses to recognise
    // an extended frame.
    const std::uint32_t id = f.id & 0x1FFFFFFF;
    idr[0] = static_cast<std::uint8_t>(id >> 21);
    idr[1] = static_cast<std::uint8_t>((((id >> 18) & 7) << 5) | 0x18 | ((id >> 15) & 7));
    idr[2] = static_cast<std::uint8_t>(id >> 7);
    idr[3] = static_cast<std::uint8_t>(((id & 0x7F) << 1) | (f.remote ? 1 : 0));
  }
}

// With IDR0 as the top byte, a smaller number means a higher bus priority. For the leading bits of
// 0x123, a standard data frame gives 0x24600000, its remote frame 0x24700000 and an extended frame
// at least 0x24780000, so they win in that order.
std::uint32_t arbitration_key(const std::uint8_t idr[4]) {
  return (std::uint32_t{idr[0]} << 24) | (std::uint32_t{idr[1]} << 16) | (std::uint32_t{idr[2]} << 8) | idr[3];
}

// Reverses id_registers. The identifier registers lie at image bytes 0, 1, 4 and 5, because each
// 32-bit word carries two registers in its first two bytes.
CanBusFrame frame_of_image(const Image& img) {
  CanBusFrame f;
  const std::uint8_t idr[4] = {img[0], img[1], img[4], img[5]};
  f.extended = (idr[1] & 0x08) != 0;
  if (!f.extended) {
    f.id = (std::uint32_t{idr[0]} << 3) | (idr[1] >> 5);
    f.remote = (idr[1] & 0x10) != 0;
  } else {
    f.id = (std::uint32_t{idr[0]} << 21) | (std::uint32_t{static_cast<std::uint8_t>(idr[1] >> 5)} << 18) |
           (std::uint32_t{static_cast<std::uint8_t>(idr[1] & 7)} << 15) | (std::uint32_t{idr[2]} << 7) |
           (idr[3] >> 1);
    f.remote = (idr[3] & 1) != 0;
  }
  f.length = static_cast<std::uint8_t>(img[24] & 0x0F);
  // The four-bit length field can hold 9 to 15, but a frame carries at most 8 data bytes and the
  // data array has no more room.
  if (f.length > 8) f.length = 8;
  // Data bytes 0-7 sit at image positions 8, 9, 12, 13, 16, 17, 20 and 21.
  for (int j = 0; j < 8; ++j) f.data[j] = img[data_pos(j)];
  return f;
}

// Bytes that are not set here stay 0, including the priority byte 25, which matters only to a
// sending controller.
Image image_of_frame(const CanBusFrame& f, std::uint16_t time_stamp) {
  Image img{};
  std::uint8_t idr[4];
  id_registers(f, idr);
  img[0] = idr[0];
  img[1] = idr[1];
  img[4] = idr[2];
  img[5] = idr[3];
  for (int j = 0; j < 8; ++j) img[data_pos(j)] = f.data[j];
  img[24] = f.length;
  img[28] = static_cast<std::uint8_t>(time_stamp >> 8);
  img[29] = static_cast<std::uint8_t>(time_stamp);
  return img;
}

// The acceptance filter of an open controller (IDAM of CANIDAC: two 32-bit, four
// 16-bit or eight 8-bit filters, or closed); a mask bit of 1 ignores that bit.
bool accepts(const MSCANControllerBlock& b, const std::uint8_t idr[4]) {
  // Bits 5-4 of CANIDAC choose how many identifier registers one filter compares: 0x00 gives two
  // filters of 4 bytes, 0x10 four of 2, 0x20 eight of 1, and 0x30 accepts nothing. The narrower
  // filters look only at the leading registers, so with 0x10 IDR2 and IDR3 play no part.
  const int mode = (b.CANIDAC >> 4) & 3;
  const int width = mode == 0 ? 4 : mode == 1 ? 2 : mode == 2 ? 1 : 0;
  if (width == 0) return false;
  for (int f = 0; f < 8 / width; ++f) {
    bool hit = true;
    for (int k = 0; k < width; ++k) {
      const int r = f * width + k;
      // The XOR marks differing bits and the inverted mask keeps those that count. With CANIDAR
      // 0x24 and CANIDMR 0x01, both 0x24 and 0x25 match, but 0x26 does not.
      if (((idr[k] ^ b.CANIDAR[r]) & ~b.CANIDMR[r]) != 0) hit = false;
    }
    if (hit) return true;
  }
  return false;
}

// A set bit means an empty buffer: 7 when all three are free, 6 when only buffer 0 is loaded.
std::uint8_t tflg(const Controller& c) {
  std::uint8_t v = 0;
  for (int i = 0; i < kTxBuffers; ++i) {
    if (!c.tx[i].loaded) v = static_cast<std::uint8_t>(v | (1u << i));
  }
  return v;
}

// Must be called with the state lock held. A closed or disabled controller reports nothing, yet
// its queued events stay and count again once interrupts are enabled.
bool has_pending(const Controller& c) {
  if (!c.open || !c.int_enabled) return false;
  if (!c.status_events.empty() || !c.rx.empty()) return true;
  for (const TxBuffer& b : c.tx) {
    if (!b.loaded && b.armed) return true;
  }
  return false;
}

// The condition for both sending and receiving. A loaded buffer that fails it is kept, and can
// still go out when the bus rate changes or the controller leaves bus-off.
bool rate_ok(const Controller& c, const Bus& bus) { return c.open && c.rate == bus.rate && !bus_off(c); }

// The best transmit buffer of a controller that may send on its bus, or -1.
int best_buffer(const Controller& c, const Bus& bus) {
  if (!rate_ok(c, bus)) return -1;
  int best = -1;
  for (int i = 0; i < kTxBuffers; ++i) {
    // The strict comparison keeps the lower buffer number on a tie: priority bytes 5, 3, 3 select
    // buffer 1.
    if (c.tx[i].loaded && (best < 0 || c.tx[i].image[25] < c.tx[best].image[25])) best = i;
  }
  return best;
}

// Uses the same eligibility tests as move_one. The two must stay in step, or the worker would
// either spin without moving a frame or sleep on one that could go.
bool has_candidate(State& s, int bus) {
  for (const Controller& c : s.ctl) {
    if (c.bus == bus && best_buffer(c, s.bus[bus]) >= 0) return true;
  }
  for (const TestNode& n : s.nodes) {
    if (n.bus == bus && n.rate == s.bus[bus].rate && !n.queue.empty()) return true;
  }
  return false;
}

bool work_available(State& s) {
  for (const Controller& c : s.ctl) {
    if (has_pending(c)) return true;
  }
  for (int b = 0; b < kCanBuses; ++b) {
    if (has_candidate(s, b)) return true;
  }
  return false;
}

// Writes the bytes one by one so that the file is little-endian on any host; 0xA1B2C3D4 is stored
// as D4 C3 B2 A1.
void put_le32(std::FILE* f, std::uint32_t v) {
  const unsigned char b[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                              static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
  std::fwrite(b, 1, 4, f);
}

void capture_frame(std::FILE* f, const CanBusFrame& frame) {
  const std::uint64_t us = kernel_time_us();
  put_le32(f, static_cast<std::uint32_t>(us / 1'000'000));
  put_le32(f, static_cast<std::uint32_t>(us % 1'000'000));
  // Captured length and original length, equal because records are not cut: 8 header bytes plus 8
  // data bytes, whatever the frame's own length.
  put_le32(f, 16);
  put_le32(f, 16);
  // SocketCAN header: identifier and flags in network byte order, length, padding.
  std::uint32_t id = frame.extended ? (frame.id & 0x1FFFFFFF) | 0x80000000u : frame.id & 0x7FF;
  // In the SocketCAN identifier word, bit 31 marks an extended frame and bit 30 a remote one.
  if (frame.remote) id |= 0x40000000u;
  unsigned char rec[16] = {static_cast<unsigned char>(id >> 24), static_cast<unsigned char>(id >> 16),
                           static_cast<unsigned char>(id >> 8), static_cast<unsigned char>(id), frame.length};
  std::memcpy(rec + 8, frame.data, 8);
  std::fwrite(rec, 1, sizeof rec, f);
  // Flushed after each frame, so the file can be read while the capture is still running.
  std::fflush(f);
}

// Moves one frame on the bus (under the state lock); answers whether one moved.
bool move_one(State& s, int bus) {
  Bus& b = s.bus[bus];
  std::uint32_t best_key = 0;
  int from_ctl = -1;
  int from_buf = -1;
  int from_node = -1;
  for (int c = 0; c < kMSCANControllers; ++c) {
    if (s.ctl[c].bus != bus) continue;
    const int i = best_buffer(s.ctl[c], b);
    if (i < 0) continue;
    const Image& img = s.ctl[c].tx[i].image;
    const std::uint8_t idr[4] = {img[0], img[1], img[4], img[5]};
    const std::uint32_t key = arbitration_key(idr);
    if (from_ctl < 0 || key < best_key) {
      best_key = key;
      from_ctl = c;
      from_buf = i;
    }
  }
  for (std::size_t n = 0; n < s.nodes.size(); ++n) {
    const TestNode& node = s.nodes[n];
    if (node.bus != bus || node.rate != b.rate || node.queue.empty()) continue;
    std::uint8_t idr[4];
    id_registers(node.queue.front(), idr);
    const std::uint32_t key = arbitration_key(idr);
    // A node must beat the best key so far, so on equal keys a controller wins over a node, and a
    // lower index over a higher one. Clearing from_ctl leaves exactly one source set.
    if ((from_ctl < 0 && from_node < 0) || key < best_key) {
      best_key = key;
      from_ctl = -1;
      from_node = static_cast<int>(n);
    }
  }
  if (from_ctl < 0 && from_node < 0) return false;

  CanBusFrame frame;
  if (from_ctl >= 0) {
    TxBuffer& t = s.ctl[from_ctl].tx[from_buf];
    frame = frame_of_image(t.image);
    // The buffer becomes free but stays armed; that combination is what has_pending reports as a
    // transmit-empty event.
    t.loaded = false;
  } else {
    frame = s.nodes[static_cast<std::size_t>(from_node)].queue.front();
    s.nodes[static_cast<std::size_t>(from_node)].queue.pop_front();
  }
  ++b.frames;
  if (b.capture) capture_frame(b.capture, frame);

  std::uint8_t idr[4];
  id_registers(frame, idr);
  // One image, rebuilt from the frame, serves all receivers. The time stamp keeps the low 16 bits
  // of the microsecond clock and so wraps every 65,536 µs.
  const Image img = image_of_frame(frame, static_cast<std::uint16_t>(kernel_time_us()));
  for (int c = 0; c < kMSCANControllers; ++c) {
    Controller& ctl = s.ctl[c];
    // The sender does not receive its own frame. rate_ok has to come before accepts: it rejects
    // closed controllers, whose block pointer is null.
    if (c == from_ctl || ctl.bus != bus || !rate_ok(ctl, b) || !accepts(*ctl.block, idr)) continue;
    if (ctl.rx.size() < kRxBuffers) {
      ctl.rx.push_back(img);
    } else {
      // The newest frame is the one lost; the five already queued stay in order.
      ++ctl.overruns;
    }
  }
  for (std::size_t n = 0; n < s.nodes.size(); ++n) {
    TestNode& node = s.nodes[n];
    if (static_cast<int>(n) != from_node && node.bus == bus && node.rate == b.rate) node.received.push_back(frame);
  }
  return true;
}

// The driver's interrupt service of one controller: status changes, received
// frames, then freed transmit buffers, until nothing is pending. Runs at interrupt
// level; never holds the state lock while it calls the stack.
void service(int c) {
  State& s = st();
  for (;;) {
    enum { status, receive, tx_free } kind;
    std::uint8_t flags = 0;
    int buffer = -1;
    Image img{};
    MSCANControllerBlock block{};
    {
      Lock lk(s.m);
      Controller& ctl = s.ctl[c];
      if (!has_pending(ctl)) return;
      // The settings are copied under the lock, so the callbacks can be called after it is
      // released.
      block = *ctl.block;
      if (!ctl.status_events.empty()) {
        kind = status;
        flags = ctl.status_events.front();
        ctl.status_events.pop_front();
      } else if (!ctl.rx.empty()) {
        kind = receive;
        img = ctl.rx.front();
        ctl.rx.pop_front();
      } else {
        kind = tx_free;
        // has_pending was true and the other two queues are empty, so a free, armed buffer exists
        // and the search always finds one.
        for (int i = 0; i < kTxBuffers && buffer < 0; ++i) {
          if (!ctl.tx[i].loaded && ctl.tx[i].armed) buffer = i;
        }
      }
    }
    if (kind == status) {
      if (block.ErrorCallback) block.ErrorCallback(c, flags);
    } else if (kind == receive) {
      if (block.RxCallback) block.RxCallback(c, img.data());
    } else {
      Image out{};
      const int r = block.TxPopCallback ? block.TxPopCallback(c, out.data()) : 0;
      Lock lk(s.m);
      TxBuffer& t = s.ctl[c].tx[buffer];
      // The lock was free during the callback, so the controller may have been closed or
      // MSCANTxRequest may have filled this buffer; both are checked again before loading.
      if (r == 1 && s.ctl[c].open && !t.loaded) {
        t.image = out;
        t.loaded = true;
      } else {
        t.armed = false;
      }
    }
  }
}

void serve_all() {
  State& s = st();
  for (int c = 0; c < kMSCANControllers; ++c) {
    bool pending;
    {
      Lock lk(s.m);
      pending = has_pending(s.ctl[c]);
    }
    // The lock is already released here because service takes it itself. service also looks again
    // for pending work, so an event handled in between does no harm.
    if (pending) run_interrupt([c] { service(c); });
  }
}

void worker_loop() {
  State& s = st();
  Lock lk(s.m);
  while (!s.stop) {
    if (!work_available(s)) {
      // The time-out picks up changes made without a notification, such as opening a controller or
      // attaching it to another bus, within about 10 ms.
      s.cv.wait_for(lk, std::chrono::milliseconds(10));
      continue;
    }
    lk.unlock();
    serve_all();
    // At most one frame per bus and pass, so a busy bus cannot hold up the others. Serving right
    // after a move lets a freed buffer refill before the next arbitration.
    for (int b = 0; b < kCanBuses; ++b) {
      bool moved;
      {
        Lock bl(s.m);
        moved = move_one(s, b);
      }
      if (moved) serve_all();
    }
    lk.lock();
  }
}

// Does nothing harmful when no worker runs. The thread is joined outside the lock because the
// worker needs that lock to see stop and finish; stop is then cleared so that a later worker can
// run.
void stop_worker() {
  State& s = st();
  std::thread t;
  {
    Lock lk(s.m);
    s.stop = true;
    t = std::move(s.worker);
  }
  s.cv.notify_all();
  if (t.joinable()) t.join();
  Lock lk(s.m);
  s.stop = false;
}

void notify() { st().cv.notify_all(); }

void set_int(int c, bool on) {
  {
    Lock lk(st().m);
    st().ctl[c].int_enabled = on;
  }
  if (on) notify();
}

}  // namespace

std::uint32_t can_bit_rate(std::uint8_t btr0, std::uint8_t btr1) {
  const std::uint32_t prescaler = (btr0 & 0x3Fu) + 1;
  // One synchronisation quantum plus the two segments, each stored as its length minus one. BTR0
  // 0x05 and BTR1 0x6D give prescaler 6 and 1 + 14 + 7 = 22 quanta, so 66 MHz / 132 = 500,000
  // bit/s. With BTR0 0x06 the divisor is 154, which leaves a remainder, and the answer is 0. The
  // divisor is never below 3.
  const std::uint32_t quanta = 1 + ((btr1 & 0x0Fu) + 1) + (((btr1 >> 4) & 7u) + 1);
  const std::uint32_t div = prescaler * quanta;
  return kCanClockHz % div == 0 ? kCanClockHz / div : 0;
}

void can_bus_reset() {
  // The worker has to be gone before its controllers, nodes and capture files are cleared.
  stop_worker();
  State& s = st();
  Lock lk(s.m);
  for (int c = 0; c < kMSCANControllers; ++c) {
    s.ctl[c] = Controller{};
    s.ctl[c].bus = c;
  }
  for (Bus& b : s.bus) {
    if (b.capture) std::fclose(b.capture);
    b = Bus{};
  }
  s.nodes.clear();
  s.mode = CanBusMode::stepped;
}

void can_bus_set_mode(CanBusMode mode) {
  // Any running worker is stopped first, even when the mode stays the same: assigning to a
  // std::thread that is still joinable would terminate the program.
  stop_worker();
  State& s = st();
  Lock lk(s.m);
  s.mode = mode;
  if (mode == CanBusMode::free_running) s.worker = std::thread(worker_loop);
}

// Open controllers and test nodes keep their own rates, so those that no longer match fall silent
// until the rates agree again.
void can_bus_set_bit_rate(int bus, std::uint32_t bits_per_second) {
  if (!valid_bus(bus)) return;
  {
    Lock lk(st().m);
    st().bus[bus].rate = bits_per_second;
  }
  notify();
}

// Buffers and queues move along with the controller: a frame loaded earlier is sent on the new
// bus.
void can_controller_attach(int controller, int bus) {
  if (!valid_controller(controller) || !valid_bus(bus)) return;
  Lock lk(st().m);
  st().ctl[controller].bus = bus;
}

bool can_bus_step(int bus) {
  if (!valid_bus(bus)) return false;
  // Serving first lets callbacks queue frames that then take part in this arbitration; serving
  // again afterwards delivers the moved frame and refills the freed buffer.
  serve_all();
  bool moved;
  {
    Lock lk(st().m);
    moved = move_one(st(), bus);
  }
  serve_all();
  return moved;
}

int can_bus_run(std::size_t max_frames) {
  std::size_t moved = 0;
  bool any = true;
  // Ends after a full round in which no bus moved a frame, since a frame on one bus may make a
  // callback send on another.
  while (any && moved < max_frames) {
    any = false;
    for (int b = 0; b < kCanBuses && moved < max_frames; ++b) {
      if (can_bus_step(b)) {
        any = true;
        ++moved;
      }
    }
  }
  // With max_frames 0 no step runs, and this call alone serves the pending interrupts.
  serve_all();
  return static_cast<int>(moved);
}

void can_bus_set_error_state(int controller, std::uint8_t rx_status, std::uint8_t tx_status) {
  if (!valid_controller(controller)) return;
  State& s = st();
  bool serve_now = false;
  {
    Lock lk(s.m);
    Controller& c = s.ctl[controller];
    const std::uint8_t old_rx = (c.rflg >> 4) & 3;
    const std::uint8_t old_tx = (c.rflg >> 2) & 3;
    rx_status &= 3;
    tx_status &= 3;
    // Replaces only bits 5-2. The status is stored for a closed controller too, but opening or
    // closing one sets it back to 0.
    c.rflg = static_cast<std::uint8_t>((c.rflg & 0xC3) | (rx_status << 4) | (tx_status << 2));
    const std::uint8_t rier = c.block ? c.block->CANRIER : 0;
    // RSTATE/TSTATE of CANRIER: 0 no interrupt, 1 every change, 2 entering or
    // leaving error passive or bus-off, 3 entering or leaving bus-off.
    auto wants = [](int mode, std::uint8_t from, std::uint8_t to) {
      // With mode 2, a change from 0 to 1 is ignored while 1 to 2 and 3 to 0 count; with mode 3, 1
      // to 2 is ignored as well.
      if (from == to) return false;
      if (mode == 1) return true;
      if (mode == 2) return from >= 2 || to >= 2;
      if (mode == 3) return from == 3 || to == 3;
      return false;
    };
    // CANRIER bit 0x40 has to be set in addition to the two mode fields. Receiver and transmitter
    // changing together raise one event; receiver 0 to 3 with the transmitter at 0 queues a flag
    // byte of 0x70.
    const bool irq = c.open && (rier & 0x40) != 0 &&
                     (wants((rier >> 4) & 3, old_rx, rx_status) || wants((rier >> 2) & 3, old_tx, tx_status));
    if (irq) {
      c.rflg |= 0x40;  // CSCIF
      c.status_events.push_back(c.rflg);
    }
    serve_now = irq && s.mode == CanBusMode::stepped;
  }
  notify();
  // In stepped mode the callback runs before this function returns, provided interrupts are
  // enabled. In free-running mode the notified worker serves it instead.
  if (serve_now) serve_all();
}

std::uint64_t can_bus_frame_count(int bus) {
  if (!valid_bus(bus)) return 0;
  Lock lk(st().m);
  return st().bus[bus].frames;
}

std::uint64_t can_controller_overruns(int controller) {
  if (!valid_controller(controller)) return 0;
  Lock lk(st().m);
  return st().ctl[controller].overruns;
}

std::uint32_t can_controller_bit_rate(int controller) {
  if (!valid_controller(controller)) return 0;
  Lock lk(st().m);
  return st().ctl[controller].open ? st().ctl[controller].rate : 0;
}

std::vector<int> can_controller_tx_priorities(int controller) {
  std::vector<int> v;
  if (!valid_controller(controller)) return v;
  Lock lk(st().m);
  for (const TxBuffer& b : st().ctl[controller].tx) v.push_back(b.loaded ? b.image[25] : -1);
  return v;
}

int can_test_node_add(int bus, std::uint32_t bits_per_second) {
  if (!valid_bus(bus)) return -1;
  Lock lk(st().m);
  TestNode node;
  node.bus = bus;
  node.rate = bits_per_second;
  st().nodes.push_back(node);
  return static_cast<int>(st().nodes.size()) - 1;
}

void can_test_node_send(int node, const CanBusFrame& frame) {
  {
    Lock lk(st().m);
    if (node < 0 || static_cast<std::size_t>(node) >= st().nodes.size()) return;
    st().nodes[static_cast<std::size_t>(node)].queue.push_back(frame);
  }
  notify();
}

std::vector<CanBusFrame> can_test_node_received(int node) {
  Lock lk(st().m);
  if (node < 0 || static_cast<std::size_t>(node) >= st().nodes.size()) return {};
  return st().nodes[static_cast<std::size_t>(node)].received;
}

void can_test_node_clear(int node) {
  Lock lk(st().m);
  if (node < 0 || static_cast<std::size_t>(node) >= st().nodes.size()) return;
  st().nodes[static_cast<std::size_t>(node)].received.clear();
}

bool can_bus_capture_start(int bus, const std::string& path) {
  if (!valid_bus(bus)) return false;
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  // The file header is written before the file is attached to the bus, so no frame record can come
  // ahead of it. If the file cannot be opened, a capture already running goes on.
  put_le32(f, 0xA1B2C3D4u);  // microsecond time stamps
  const unsigned char version[4] = {2, 0, 4, 0};
  std::fwrite(version, 1, 4, f);
  put_le32(f, 0);       // time zone
  put_le32(f, 0);       // accuracy
  put_le32(f, 65535);   // snapshot length
  put_le32(f, 227);     // SocketCAN
  std::fflush(f);
  Lock lk(st().m);
  if (st().bus[bus].capture) std::fclose(st().bus[bus].capture);
  st().bus[bus].capture = f;
  return true;
}

void can_bus_capture_stop(int bus) {
  if (!valid_bus(bus)) return;
  Lock lk(st().m);
  // Closed under the state lock, because move_one writes to this file while holding it.
  if (st().bus[bus].capture) std::fclose(st().bus[bus].capture);
  st().bus[bus].capture = nullptr;
}

}  // namespace host

using host::st;

// Only notes the call. The block argument is not used, and a controller gets its settings from
// MSCANOpenController.
int MSCANInit(int count, MSCANControllerBlock*) {
  host::record_call("MSCANInit " + std::to_string(count));
  return 0;
}

int MSCANShutdown() {
  host::record_call("MSCANShutdown");
  return 0;
}

int MSCANOpenController(int controller, int, MSCANControllerBlock* block) {
  if (!host::valid_controller(controller) || !block) return -1;
  host::Lock lk(st().m);
  host::Controller& c = st().ctl[controller];
  if (c.open) return -1;
  const int bus = c.bus;
  // Starts from a clean state and keeps only the bus. This also turns the controller's interrupts
  // off and zeroes its overrun count, so interrupts have to be enabled after opening.
  c = host::Controller{};
  c.bus = bus;
  c.open = true;
  c.block = block;
  c.rate = host::can_bit_rate(block->CANBTR0, block->CANBTR1);
  block->State = 1;
  return controller;
}

int MSCANCloseController(int controller) {
  if (!host::valid_controller(controller)) return -1;
  host::Lock lk(st().m);
  host::Controller& c = st().ctl[controller];
  if (!c.open) return -1;
  c.block->State = 0;
  const int bus = c.bus;
  // The interrupt enable and the overrun count outlast closing, so the count can still be read;
  // the next opening resets both.
  const bool int_enabled = c.int_enabled;
  const std::uint64_t overruns = c.overruns;
  c = host::Controller{};
  c.bus = bus;
  c.int_enabled = int_enabled;
  c.overruns = overruns;
  return 0;
}

int MSCANTxRequest(int controller, std::uint8_t* image) {
  if (!host::valid_controller(controller)) return -1;
  MSCANTxPushCallback push = nullptr;
  {
    host::Lock lk(st().m);
    host::Controller& c = st().ctl[controller];
    if (!c.open) return -1;
    for (host::TxBuffer& t : c.tx) {
      if (!t.loaded) {
        // The caller's image must hold at least 30 bytes. It is copied, so the caller may reuse it
        // after the call.
        std::memcpy(t.image.data(), image, 30);
        std::memset(t.image.data() + 30, 0, kMSCANImageBytes - 30);
        t.loaded = true;
        t.armed = true;
        lk.unlock();
        host::notify();
        return 0;
      }
    }
    push = c.block->TxPushCallback;
  }
  // Called after the lock is released, so the callback may itself use the driver. It gets the
  // caller's own image pointer, not a copy.
  if (push) push(controller, image);
  return 0;
}

std::uint8_t MSCANReadRegister(std::uint32_t address) {
  for (int i = 0; i < kMSCANControllers; ++i) {
    if (address < host::kRegisterBase[i] || address >= host::kRegisterBase[i] + host::kRegisterSpan) continue;
    const std::uint32_t off = address - host::kRegisterBase[i];
    // Turns the address offset back into a register number: offset 8 gives 4 (CANRFLG), 9 gives 5
    // (CANRIER) and 12 gives 6 (CANTFLG). The upper two bytes of each word hold no register and
    // read 0.
    const std::uint32_t reg = (off / 4) * 2 + off % 4;
    if (off % 4 >= 2) return 0;
    host::Lock lk(st().m);
    const host::Controller& c = st().ctl[i];
    const MSCANControllerBlock* b = c.open ? c.block : nullptr;
    switch (reg) {
      case kCANCTL0: return b ? b->CANCTL0 : 0;
      case kCANCTL1: return b ? b->CANCTL1 : 0;
      case kCANBTR0: return b ? b->CANBTR0 : 0;
      case kCANBTR1: return b ? b->CANBTR1 : 0;
      // Bit 0 shows that a received frame is waiting. This register and CANTFLG come from the
      // simulation, not the block, so a closed controller still answers CANTFLG with 7.
      case kCANRFLG: return static_cast<std::uint8_t>(c.rflg | (c.rx.empty() ? 0 : 1));
      case kCANRIER: return b ? b->CANRIER : 0;
      case kCANTFLG: return host::tflg(c);
      default: return 0;
    }
  }
  return 0;
}

void MSCANAintEnable() { host::set_int(0, true); }
void MSCANBintEnable() { host::set_int(1, true); }
void MSCANCintEnable() { host::set_int(2, true); }
void MSCANDintEnable() { host::set_int(3, true); }
void MSCANAintDisable() { host::set_int(0, false); }
void MSCANBintDisable() { host::set_int(1, false); }
void MSCANCintDisable() { host::set_int(2, false); }
void MSCANDintDisable() { host::set_int(3, false); }

// Runs the service loop directly on the calling thread, without run_interrupt. It returns at once
// when nothing is pending or the controller's interrupts are off.
void MSCANAInterrupt() { host::service(0); }
void MSCANBInterrupt() { host::service(1); }
void MSCANCInterrupt() { host::service(2); }

