// The TCP transport on the kernel's manual clock, driven by a raw socket:
// channel errors, a header arriving in pieces, the 22 s expiry and a peer that
// closes.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <netinet/tcp.h>

#include <sched.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <memory>
#include <vector>

#include "host/accounts.h"
#include "host/kernel.h"
#include "host/platform_services.h"
#include "platform/ztosleep.h"
#include "platform/ztosproc.h"
#include "service/TarnwickSupport.h"
#include "service/TwDataTypeIO.h"
#include "service/TwSecurity.h"
#include "service/TwSessions.h"
#include "service/TwTcp.h"
#include "tcp_fixture.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

int sessions_in_use();

class Client {
 public:
  // Connects; unless the connection is to be refused, waits (real time) until
  // the listener has taken it into a session record: the accept runs on its
  // own when the connection arrives, not within the ticks a test runs.
  // receive_buffer > 0: the socket's receive buffer, set before the connect.
  explicit Client(int port, bool expect_session = true, int receive_buffer = 0) {
    const int before = sessions_in_use();
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    const int one = 1;
    setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    if (receive_buffer > 0) setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &receive_buffer, sizeof receive_buffer);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<std::uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    EXPECT_EQ(connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    if (!expect_session) return;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (sessions_in_use() == before && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~Client() { close(fd_); }
  void send_bytes(const Bytes& b) { ASSERT_EQ(try_send(b), static_cast<ssize_t>(b.size())); }
  ssize_t try_send(const Bytes& b) { return send(fd_, b.data(), b.size(), MSG_NOSIGNAL); }
  int fd() const { return fd_; }
  // Whatever has arrived (nothing waits: the service answered within the ticks run).
  Bytes received() {
    Bytes out;
    std::uint8_t buf[8192];
    for (ssize_t n; (n = recv(fd_, buf, sizeof buf, MSG_DONTWAIT)) > 0;) out.insert(out.end(), buf, buf + n);
    return out;
  }

 private:
  int fd_;
};

// Runs the kernel for `ms` of kernel time (10 ms per poll of "TW_SLAVE"), after
// a moment of real time for the loopback to deliver what the test sent.
void run_ms(int ms) {
  std::this_thread::sleep_for(std::chrono::milliseconds(2));
  host::advance_ticks(static_cast<std::uint64_t>(ms / 5));
}

// The longest real-time wait for a reply: the checking thread runs at the
// lowest normal priority, which a machine busy with other work serves last, and
// a sanitizer build serves long pipelines slowly (every wait ends as soon as
// what it waits for happens).
constexpr auto kCheckWait = std::chrono::seconds(60);

// Runs the service until `c` has received at least `n` bytes (what arrived),
// or kCheckWait of real time has passed: a check's result reaches the service
// some time after the check function has returned, and a long pipeline takes
// many polls.
Bytes await_bytes(Client& c, std::size_t n) {
  const auto deadline = std::chrono::steady_clock::now() + kCheckWait;
  Bytes got;
  while (got.size() < n && std::chrono::steady_clock::now() < deadline) {
    run_ms(10);
    const Bytes more = c.received();
    got.insert(got.end(), more.begin(), more.end());
  }
  return got;
}

bool in_use(int k) {
  const int key = host::int_lock();
  const bool u = TWTcpPorts[k].in_use != 0;
  host::int_unlock(key);
  return u;
}

int sessions_in_use() {
  int n = 0;
  for (int k = 0; k < TW_TCP_PORTS; ++k) n += in_use(k) ? 1 : 0;
  return n;
}

std::uint8_t token(int k) {
  const int key = host::int_lock();
  const std::uint8_t t = TWTcpPorts[k].token_state;
  host::int_unlock(key);
  return t;
}

}  // namespace

class TransportTest : public TcpService {
 protected:
  void SetUp() override {
    start(host::ClockMode::manual);
    run_ms(1100);  // the accept process waits 1 s before it listens
  }
};

TEST_F(TransportTest, ConnectAndChannelErrors) {
  Client c(port());
  run_ms(30);
  struct Step {
    Bytes sent, answer;
  } steps[] = {
      {{0x01, 0x00, 0x01, 0x00}, {0xE1, 0x00, 0x00}},                    // request before the connect
      {{0x00, 0x00, 0x01, 0x00}, {0x00, 0x00, 0x04, 0x04, 0x00, 0x10, 0x00}},
      {{0x00, 0x00, 0x01, 0x00}, {0xE0, 0x00, 0x00}},                    // second connect
      {{0x01, 0x04, 0x01}, {0xD1, 0x00, 0x00}},                          // length 1025
      {{0x05, 0x00, 0x01}, {0xF5, 0x00, 0x00}},                          // channel 5
      {{0x01, 0x00, 0x01, 0x00}, {0x01, 0x00, 0x01, 0x00}},              // ping
      {{0x01, 0x00, 0x01, 0x99}, {0x01, 0x00, 0x01, 0xFF}},              // unknown command
  };
  for (const Step& s : steps) {
    c.send_bytes(s.sent);
    run_ms(30);
    EXPECT_EQ(c.received(), s.answer) << "after sending " << s.sent.size() << " bytes starting " << int(s.sent[0]);
  }
}

TEST_F(TransportTest, HeaderInPiecesIsReadOnceComplete) {
  Client c(port());
  run_ms(30);
  c.send_bytes({0x00, 0x00, 0x01, 0x00});
  run_ms(30);
  c.received();
  c.send_bytes({0x01, 0x00});
  run_ms(50);
  EXPECT_TRUE(c.received().empty());
  c.send_bytes({0x01});
  run_ms(50);
  EXPECT_TRUE(c.received().empty()) << "header complete, payload missing";
  c.send_bytes({0x00});
  run_ms(30);
  EXPECT_EQ(c.received(), (Bytes{0x01, 0x00, 0x01, 0x00}));
}

TEST_F(TransportTest, IdleSessionExpiresAndTheTokenIsReleased) {
  Client a(port());
  Client b(port());
  run_ms(30);
  a.send_bytes({0x00, 0x00, 0x01, 0x00});
  b.send_bytes({0x00, 0x00, 0x01, 0x00});
  run_ms(30);
  a.received();
  b.received();
  // A takes the change token.
  const std::uint32_t h = TwHandleOfName("TW.LOCK_WRITE.IN");
  a.send_bytes({0x01, 0x00, 0x07, 0x25, std::uint8_t(h >> 24), std::uint8_t(h >> 16), std::uint8_t(h >> 8),
                std::uint8_t(h), 0x01, 0x01});
  run_ms(30);
  EXPECT_EQ(a.received(), (Bytes{0x01, 0x00, 0x01, 0x00}));
  EXPECT_EQ(token(0), 3);
  EXPECT_EQ(token(1), 1);
  // B keeps its session with a request every 10 s; A stays silent.
  for (int k = 0; k < 2; ++k) {
    run_ms(10000);
    b.send_bytes({0x01, 0x00, 0x01, 0x00});
  }
  run_ms(1000);
  EXPECT_TRUE(in_use(0)) << "21 s without a request";
  run_ms(1500);
  EXPECT_FALSE(in_use(0)) << "more than 22 s without a request";
  EXPECT_TRUE(in_use(1));
  EXPECT_EQ(token(1), 2) << "the holder's end makes every session allowed";
}

TEST_F(TransportTest, ClosedPeerIsFreedAtOnce) {
  {
    Client a(port());
    run_ms(30);
    EXPECT_TRUE(in_use(0));
  }
  run_ms(30);
  EXPECT_FALSE(in_use(0));
}

TEST_F(TransportTest, NinthConnectionIsReset) {
  std::vector<std::unique_ptr<Client>> clients;
  for (int k = 0; k < 9; ++k) {
    clients.push_back(std::make_unique<Client>(port(), k < 8));
    run_ms(30);
  }
  for (int k = 0; k < 8; ++k) EXPECT_TRUE(in_use(k));
  clients[8]->try_send({0x00, 0x00, 0x01, 0x00});  // reset: the send may fail
  run_ms(30);
  EXPECT_TRUE(clients[8]->received().empty());
  clients[7]->send_bytes({0x00, 0x00, 0x01, 0x00});
  run_ms(30);
  EXPECT_EQ(clients[7]->received().size(), 7u);
}

namespace {

// A task of lower priority than the service task, ready at every tick.
std::atomic<int> lower_runs{0};
void lower_entry(std::intptr_t) {
  for (;;) {
    lower_runs.fetch_add(1);
    ZTOS_SleepMillisec(5);
  }
}

}  // namespace

// One session's pipelined requests are served in turns with the others' and,
// while a task of lower priority waits, for at most 10 ms of a poll: the other
// session is served in the same poll, the waiting task runs, and a pipeline
// that takes longer waits for the next polls. (Pings cost microseconds each;
// 20,000 of them take longer than a poll on any machine.)
TEST_F(TransportTest, PipelinedRequestsDoNotStarveAnotherSession) {
  ZTOS_CreateProcess(lower_entry, 8192, 42, "lower", 0);
  Client a(port());
  Client b(port());
  for (Client* c : {&a, &b}) c->send_bytes({0x00, 0x00, 0x01, 0x00});
  run_ms(30);
  a.received();
  b.received();
  const Bytes ping = {0x01, 0x00, 0x01, 0x00};
  constexpr std::size_t kPings = 20000;
  Bytes pings;
  for (std::size_t k = 0; k < kPings; ++k) pings.insert(pings.end(), ping.begin(), ping.end());
  a.send_bytes(pings);
  b.send_bytes(ping);
  const int runs_before = lower_runs.load();
  run_ms(10);  // one poll
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_GT(lower_runs.load(), runs_before) << "the lower task runs after the poll";
  const std::size_t first = a.received().size();
  EXPECT_GT(first, 0u);
  EXPECT_LT(first, pings.size()) << "not every pipelined request in one poll";
  EXPECT_EQ(b.received(), ping) << "the other session is served in the same poll";
  EXPECT_EQ(first + await_bytes(a, pings.size() - first).size(), pings.size()) << "the rest in the next polls";
}

// With no task of lower priority waiting, a pipeline is served to its end in one
// poll; a session whose request arrives meanwhile is taken in at the next turn
// and answered in the same poll, not after the pipeline.
TEST_F(TransportTest, SessionAskingDuringALongPollIsAnsweredInIt) {
  Client a(port());
  Client b(port());
  for (Client* c : {&a, &b}) c->send_bytes({0x00, 0x00, 0x01, 0x00});
  run_ms(30);
  a.received();
  b.received();
  const Bytes ping = {0x01, 0x00, 0x01, 0x00};
  Bytes pings;
  for (std::size_t k = 0; k < 20000; ++k) pings.insert(pings.end(), ping.begin(), ping.end());
  a.send_bytes(pings);
  std::thread poll([] { run_ms(10); });
  Bytes got;
  const auto deadline = std::chrono::steady_clock::now() + kCheckWait;
  while (got.empty() && std::chrono::steady_clock::now() < deadline) {
    const Bytes more = a.received();
    got.insert(got.end(), more.begin(), more.end());
  }
  b.send_bytes(ping);
  const Bytes more = a.received();
  got.insert(got.end(), more.begin(), more.end());
  const bool pipeline_left = got.size() < pings.size();  // the poll was still serving it
  poll.join();
  if (pipeline_left) {
    EXPECT_EQ(b.received(), ping) << "answered in the poll that was serving the pipeline";
  }
  EXPECT_EQ(got.size() + await_bytes(a, pings.size() - got.size()).size(), pings.size());
}

// Peers that filled their sessions with refused frames and closed are freed in
// the next poll, not one frame per poll: a newcomer gets a session at once.
TEST_F(TransportTest, ClosedPeersWithUnreadFramesAreFreedInOnePoll) {
  Bytes junk;
  for (int k = 0; k < 10000; ++k) junk.insert(junk.end(), {0x05, 0x00, 0x01});
  {
    std::vector<std::unique_ptr<Client>> clients;
    for (int k = 0; k < 8; ++k) clients.push_back(std::make_unique<Client>(port()));
    for (auto& c : clients) c->send_bytes(junk);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));  // delivered before the close
  }
  run_ms(10);  // one poll
  EXPECT_EQ(sessions_in_use(), 0);
  Client c(port());
  c.send_bytes({0x00, 0x00, 0x01, 0x00});
  run_ms(10);
  EXPECT_EQ(c.received().size(), 7u) << "connect answered";
}

// A session whose peer pipelines requests and never reads the replies holds
// the service task up for no other session: once its unread replies pass the
// bound its requests wait on its socket, another session is answered within a
// poll or two, and after 22 s in which its peer took nothing it is closed.
TEST_F(TransportTest, NonReadingSessionDoesNotStallAnother) {
  Client stalled(port(), true, 4096);
  Client other(port());
  for (Client* c : {&stalled, &other}) c->send_bytes({0x00, 0x00, 0x01, 0x00});
  run_ms(30);
  ASSERT_EQ(stalled.received().size(), 7u);
  ASSERT_EQ(other.received().size(), 7u);
  const int slot = 0;  // the first connection's record
  ASSERT_TRUE(in_use(slot));

  // Batch reads of a text 255 times (1,024 bytes each, replies of about 2 KB)
  // until all are sent or the service has taken none for 20 polls: the
  // replies fill the socket's send buffer, then the session's bound.
  const std::uint32_t h = TwHandleOfName("TW.LABEL.IN");
  Bytes reads;
  for (int r = 0; r < 8000; ++r) {
    reads.insert(reads.end(), {0x01, 0x03, 0xFD, 0x28});
    for (int k = 0; k < 255; ++k)
      reads.insert(reads.end(), {std::uint8_t(h >> 24), std::uint8_t(h >> 16), std::uint8_t(h >> 8), std::uint8_t(h)});
  }
  const auto deadline = std::chrono::steady_clock::now() + kCheckWait;
  std::size_t sent = 0;
  for (int idle = 0; sent < reads.size() && idle < 20 && std::chrono::steady_clock::now() < deadline;) {
    const ssize_t n = send(stalled.fd(), reads.data() + sent, reads.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
    idle = n > 0 ? 0 : idle + 1;
    if (n > 0) sent += static_cast<std::size_t>(n);
    run_ms(10);
  }

  const Bytes ping = {0x01, 0x00, 0x01, 0x00};
  const auto pinged_within = [&](int polls) {
    other.send_bytes(ping);
    Bytes got;
    for (int k = 0; k < polls && got.size() < ping.size(); ++k) {
      run_ms(10);
      const Bytes more = other.received();
      got.insert(got.end(), more.begin(), more.end());
    }
    return got == ping;
  };
  EXPECT_TRUE(pinged_within(3)) << "answered within 30 ms of kernel time";

  // The other session stays with a ping every 5 s; the stalled one is kept
  // 22 s after its peer last took bytes and closed then. The loopback may
  // still move a few bytes into the peer's buffer after the batches stopped
  // being read, later in kernel time on a slow machine (the manual clock runs
  // ahead of the host's), so the close is awaited, up to a minute.
  for (int k = 0; k < 3; ++k) {
    run_ms(5000);
    EXPECT_TRUE(pinged_within(3));
  }
  EXPECT_TRUE(in_use(slot)) << "15 s without reading";
  for (int k = 0; k < 9 && in_use(slot); ++k) {
    run_ms(5000);
    EXPECT_TRUE(pinged_within(3));
  }
  EXPECT_FALSE(in_use(slot)) << "closed within a minute without reading";
  EXPECT_TRUE(in_use(1));
}

// The accept waits for connections without the clock moving, and the stop's
// shutdown of the listening socket ends that wait: afterwards the port refuses
// connections and no session is taken.
TEST_F(TransportTest, StopEndsTheAcceptWait) {
  Client a(port());  // taken while the manual clock stands
  EXPECT_EQ(sessions_in_use(), 1);
  const int key = host::int_lock();
  CloseAllSockets();
  host::int_unlock(key);
  run_ms(30);
  EXPECT_EQ(sessions_in_use(), 0);

  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(static_cast<std::uint16_t>(port()));
  to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  EXPECT_NE(connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to), 0);
  close(fd);
  run_ms(30);
  EXPECT_EQ(sessions_in_use(), 0);
}

namespace {

// An account function whose key derivation lasts until the test lets one
// through: "eng" with "turbine" is level 15.
std::atomic<int> derivations_allowed{0};
std::atomic<int> derivations_started{0};
std::atomic<int> derivations_done{0};
std::atomic<bool> derived_in_a_task{false};

const char* gated_accounts(const char* user, const char* password, std::int32_t* level) {
  if (host::task_self() != 0) derived_in_a_task = true;
  ++derivations_started;
  const auto deadline = std::chrono::steady_clock::now() + kCheckWait;
  while (derivations_allowed.load() <= derivations_done.load() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  const char* answer = "8";
  if (std::strcmp(user, "eng") == 0) {
    answer = std::strcmp(password, "turbine") == 0 ? "0" : "7";
    if (answer[0] == '0') *level = 15;
  }
  ++derivations_done;
  return answer;
}

Bytes login(const std::string& user, const std::string& password) {
  Bytes b = {0x01, 0x00, static_cast<std::uint8_t>(user.size() + password.size() + 3), 0x61};
  b.insert(b.end(), user.begin(), user.end());
  b.push_back(0);
  b.insert(b.end(), password.begin(), password.end());
  b.push_back(0);
  return b;
}

std::uint8_t level(int k) {
  const int key = host::int_lock();
  const std::uint8_t l = TWTcpPorts[k].access_level;
  host::int_unlock(key);
  return l;
}

// Lets one derivation finish and waits (real time) until it has.
void finish_one_derivation() {
  const int done = derivations_done.load();
  ++derivations_allowed;
  const auto deadline = std::chrono::steady_clock::now() + kCheckWait;
  while (derivations_done.load() == done && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// Waits (real time) until the n-th derivation has started.
bool derivation_started(int n) {
  const auto deadline = std::chrono::steady_clock::now() + kCheckWait;
  while (derivations_started.load() < n && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return derivations_started.load() >= n;
}

class LoginTest : public TransportTest {
 protected:
  void SetUp() override {
    TransportTest::SetUp();
    derivations_allowed = 0;
    derivations_started = 0;
    derivations_done = 0;
    derived_in_a_task = false;
    TwForgetAccountFunction();
    host::sym_register("ZTPMGetAccountLevel", reinterpret_cast<void*>(&gated_accounts));
  }
  void TearDown() override {
    // A derivation still waiting ends at once.
    derivations_allowed = 1 << 20;
    host::sym_unregister("ZTPMGetAccountLevel");
    TwForgetAccountFunction();
    TransportTest::TearDown();
  }
};

}  // namespace

// While a session's login derives its key, the other sessions are served and
// the session's own later requests wait, in order; the reply and the level
// come at the poll after the derivation, which ran outside every task.
TEST_F(LoginTest, LoginCompletesAtALaterPollWhileOthersAreServed) {
  Client a(port());
  Client b(port());
  for (Client* c : {&a, &b}) c->send_bytes({0x00, 0x00, 0x01, 0x00});
  run_ms(30);
  a.received();
  b.received();

  Bytes requests = login("eng", "wrong");
  for (const Bytes& more : {login("eng", "turbine"), Bytes{0x01, 0x00, 0x01, 0x00}})
    requests.insert(requests.end(), more.begin(), more.end());
  a.send_bytes(requests);
  run_ms(30);
  b.send_bytes({0x01, 0x00, 0x01, 0x00});
  run_ms(30);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(b.received(), (Bytes{0x01, 0x00, 0x01, 0x00})) << "another session is served meanwhile";
  EXPECT_TRUE(a.received().empty()) << "nothing before the derivation ends";

  finish_one_derivation();
  Bytes reply = await_bytes(a, 4);
  run_ms(30);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  const Bytes after = a.received();
  reply.insert(reply.end(), after.begin(), after.end());
  EXPECT_EQ(reply, (Bytes{0x01, 0x00, 0x01, 0xFE})) << "the wrong password, and nothing after it yet";
  EXPECT_EQ(level(0), 0);

  finish_one_derivation();
  EXPECT_EQ(await_bytes(a, 9), (Bytes{0x01, 0x00, 0x02, 0x00, 0x0F, 0x01, 0x00, 0x01, 0x00}))
      << "the login's reply, then the ping queued behind it";
  EXPECT_EQ(level(0), 15);
  EXPECT_EQ(level(1), 0);
  EXPECT_FALSE(derived_in_a_task) << "the derivation held no task";
}

// A peer that closes with its login pending and nothing sent behind it ends
// its session at the next poll, before the derivation ends (the check is given
// up: the host ends its derivation); one that closes only its sending side with
// a request behind the login keeps its session, is answered both and then
// freed; a stop drops a pending login, whose result is then discarded.
TEST_F(LoginTest, PendingLoginEndsWithTheSessionOrTheStop) {
  {
    Client a(port());
    a.send_bytes({0x00, 0x00, 0x01, 0x00});
    run_ms(30);
    a.send_bytes(login("eng", "turbine"));
    run_ms(30);
    EXPECT_TRUE(TwReplyPending(0));
    ASSERT_TRUE(derivation_started(1)) << "the check runs";
  }
  run_ms(30);
  EXPECT_FALSE(in_use(0)) << "freed at the poll after the close, its check still running";
  EXPECT_FALSE(TwReplyPending(0));
  EXPECT_EQ(derivations_done.load(), 0);
  finish_one_derivation();  // the given-up check ends: its result is nobody's
  run_ms(30);
  EXPECT_EQ(sessions_in_use(), 0);

  {
    Client b(port());
    b.send_bytes({0x00, 0x00, 0x01, 0x00});
    run_ms(30);
    b.received();
    Bytes requests = login("eng", "turbine");
    const Bytes ping{0x01, 0x00, 0x01, 0x00};
    requests.insert(requests.end(), ping.begin(), ping.end());
    b.send_bytes(requests);
    run_ms(30);
    ASSERT_TRUE(TwReplyPending(0));
    ASSERT_EQ(shutdown(b.fd(), SHUT_WR), 0);
    run_ms(30);
    EXPECT_TRUE(TwReplyPending(0)) << "a request waits behind the login: the check goes on";
    finish_one_derivation();
    EXPECT_EQ(await_bytes(b, 9), (Bytes{0x01, 0x00, 0x02, 0x00, 0x0F, 0x01, 0x00, 0x01, 0x00}))
        << "the login's reply, then the ping";
    run_ms(30);
    EXPECT_FALSE(in_use(0)) << "freed once its requests are answered";
  }

  Client c(port());
  c.send_bytes({0x00, 0x00, 0x01, 0x00});
  run_ms(30);
  c.send_bytes(login("eng", "turbine"));
  run_ms(30);
  ASSERT_TRUE(TwReplyPending(0));
  ASSERT_TRUE(derivation_started(3)) << "the check runs";
  const int key = host::int_lock();
  CloseAllSockets();
  host::int_unlock(key);
  EXPECT_FALSE(TwReplyPending(0)) << "the stop drops the pending login";
  finish_one_derivation();
  run_ms(30);
  EXPECT_EQ(sessions_in_use(), 0);
  EXPECT_EQ(level(0), 0);
}

// A check still unanswered after the time-out answers as a failed login (1,
// the level unchanged) and the session's queued requests are served; the
// session's next login waits for the given-up check to end, whose result is
// discarded, and is then checked in its turn.
TEST_F(LoginTest, CheckPastItsTimeOutAnswersAFailedLogin) {
  struct Restore {
    std::uint32_t ms = TwAccountCheckTimeoutMs;
    ~Restore() { TwAccountCheckTimeoutMs = ms; }
  } restore;
  Client a(port());
  a.send_bytes({0x00, 0x00, 0x01, 0x00});
  run_ms(30);
  a.received();

  Bytes requests = login("eng", "turbine");
  const Bytes ping{0x01, 0x00, 0x01, 0x00};
  requests.insert(requests.end(), ping.begin(), ping.end());
  a.send_bytes(requests);
  run_ms(30);
  // The check runs (however long a busy host takes to start it) before its
  // time-out is made short: the check given up is this one.
  ASSERT_TRUE(derivation_started(1));
  EXPECT_TRUE(a.received().empty()) << "nothing before the time-out";
  TwAccountCheckTimeoutMs = 200;
  std::this_thread::sleep_for(std::chrono::milliseconds(250));
  EXPECT_EQ(await_bytes(a, 8), (Bytes{0x01, 0x00, 0x01, 0x01, 0x01, 0x00, 0x01, 0x00}))
      << "a failed login, then the ping queued behind it";
  EXPECT_EQ(level(0), 0);
  EXPECT_FALSE(TwReplyPending(0));

  TwAccountCheckTimeoutMs = 60000;
  a.send_bytes(login("eng", "turbine"));
  run_ms(30);
  EXPECT_TRUE(TwReplyPending(0));
  finish_one_derivation();  // the given-up check ends: its "0" is not this login's
  run_ms(30);
  EXPECT_TRUE(a.received().empty());
  EXPECT_EQ(level(0), 0);
  finish_one_derivation();
  EXPECT_EQ(await_bytes(a, 5), (Bytes{0x01, 0x00, 0x02, 0x00, 0x0F}));
  EXPECT_EQ(level(0), 15);
}

namespace {

// An account function that records who is checked, in what order, how many
// checks run at once and on which scheduling class; each user's checks end
// only when the test lets them.
struct CheckLog {
  std::mutex m;
  std::vector<std::string> started;
  std::map<std::string, int> allowed, done;
  int in_flight = 0, most_in_flight = 0;
  bool all_low_priority = true;
};
CheckLog* check_log = nullptr;

const char* logged_accounts(const char* user, const char* password, std::int32_t*) {
  (void)password;
  CheckLog& l = *check_log;
  const std::string u = user;
  {
    std::lock_guard<std::mutex> lk(l.m);
    l.started.push_back(u);
    l.most_in_flight = std::max(l.most_in_flight, ++l.in_flight);
    if (sched_getscheduler(0) != SCHED_OTHER || getpriority(PRIO_PROCESS, static_cast<id_t>(gettid())) != 19)
      l.all_low_priority = false;
  }
  const auto deadline = std::chrono::steady_clock::now() + kCheckWait;
  for (;;) {
    {
      std::lock_guard<std::mutex> lk(l.m);
      if (l.allowed[u] > l.done[u] || std::chrono::steady_clock::now() > deadline) {
        ++l.done[u];
        --l.in_flight;
        return "7";
      }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

class CheckOrderTest : public TransportTest {
 protected:
  void SetUp() override {
    TransportTest::SetUp();
    check_log = new CheckLog;
    TwForgetAccountFunction();
    host::sym_register("ZTPMGetAccountLevel", reinterpret_cast<void*>(&logged_accounts));
  }
  void TearDown() override {
    {
      std::lock_guard<std::mutex> lk(check_log->m);
      for (const char* u : {"a", "b", "c", "d", "x"}) check_log->allowed[u] = 1 << 20;
    }
    // The checking threads are the process's: wait until they let go of the log.
    const auto deadline = std::chrono::steady_clock::now() + kCheckWait;
    while (std::chrono::steady_clock::now() < deadline) {
      {
        std::lock_guard<std::mutex> lk(check_log->m);
        if (check_log->in_flight == 0) break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    host::sym_unregister("ZTPMGetAccountLevel");
    TwForgetAccountFunction();
    TransportTest::TearDown();
    // Not freed: a check thread could still return from the function.
  }
  // Lets one check of `user` end and waits (real time) until it has.
  void finish(const std::string& user) {
    int before;
    {
      std::lock_guard<std::mutex> lk(check_log->m);
      before = check_log->done[user];
      ++check_log->allowed[user];
    }
    const auto deadline = std::chrono::steady_clock::now() + kCheckWait;
    while (std::chrono::steady_clock::now() < deadline) {
      {
        std::lock_guard<std::mutex> lk(check_log->m);
        if (check_log->done[user] > before) return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  // Waits (real time) until `n` checks have started.
  void started(std::size_t n) {
    const auto deadline = std::chrono::steady_clock::now() + kCheckWait;
    while (std::chrono::steady_clock::now() < deadline) {
      {
        std::lock_guard<std::mutex> lk(check_log->m);
        if (check_log->started.size() >= n) return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
};

Bytes logins(const std::string& user, int n) {
  Bytes out;
  for (int k = 0; k < n; ++k) {
    const Bytes one = login(user, "wrong");
    out.insert(out.end(), one.begin(), one.end());
  }
  return out;
}

}  // namespace

// Checks are taken one at a time, at the lowest normal priority, in the order
// they were asked: a session's second login, asked once its first is answered,
// waits behind those asked before it and goes before those asked after; a
// client that connects, asks and closes, again and again, has its check taken
// back each time and never runs before a login that waits.
TEST_F(CheckOrderTest, ChecksAreTakenInTheOrderAskedWhoeverReconnects) {
  Client a(port()), b(port()), c(port()), d(port());
  for (Client* s : {&a, &b, &c, &d}) s->send_bytes({0x00, 0x00, 0x01, 0x00});
  run_ms(30);
  for (Client* s : {&a, &b, &c, &d}) s->received();

  a.send_bytes(logins("a", 2));
  run_ms(30);
  started(1);
  b.send_bytes(logins("b", 1));
  run_ms(30);
  for (int k = 0; k < 3; ++k) {  // asks, then closes: its check is taken back
    Client x(port());
    x.send_bytes(logins("x", 1));
    run_ms(30);
  }
  run_ms(30);
  d.send_bytes(logins("d", 1));
  run_ms(30);
  finish("a");
  started(2);  // b's check took the thread
  EXPECT_EQ(await_bytes(a, 4), (Bytes{0x01, 0x00, 0x01, 0xFE}));
  run_ms(30);  // a's second check is asked, behind d's
  c.send_bytes(logins("c", 1));
  run_ms(30);  // c's behind a's second
  finish("b");
  started(3);
  finish("d");
  started(4);
  finish("a");
  started(5);
  {
    std::lock_guard<std::mutex> lk(check_log->m);
    EXPECT_EQ(check_log->started, (std::vector<std::string>{"a", "b", "d", "a", "c"}));
  }
  finish("c");
  EXPECT_EQ(await_bytes(c, 4), (Bytes{0x01, 0x00, 0x01, 0xFE})) << "the last asked answered";
  std::lock_guard<std::mutex> lk(check_log->m);
  EXPECT_EQ(check_log->most_in_flight, 1);
  EXPECT_TRUE(check_log->all_low_priority);
}

namespace {

// An account function that computes for 10 ms of its thread's processor time
// for user "a", 200 ms for any other, and notes when each check began.
struct Spans {
  std::mutex m;
  std::vector<std::chrono::steady_clock::time_point> began;
};
Spans* spans = nullptr;

std::chrono::nanoseconds thread_cpu() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec);
}

const char* computing_accounts(const char* user, const char*, std::int32_t*) {
  const auto began = std::chrono::steady_clock::now();
  const std::chrono::nanoseconds cpu0 = thread_cpu();
  const auto work = std::strcmp(user, "a") == 0 ? std::chrono::milliseconds(10) : std::chrono::milliseconds(200);
  while (thread_cpu() - cpu0 < work) {
  }
  std::lock_guard<std::mutex> lk(spans->m);
  spans->began.push_back(began);
  return "8";
}

// A file of one SHA-512 crypt account of 400000 rounds: a check of about a
// third of a second, by estimate or as the load measures it.
struct PaceAccounts {
  std::string path = std::string(::testing::TempDir()) + "pace_accounts";
  PaceAccounts() {
    std::FILE* f = std::fopen(path.c_str(), "w");
    std::fprintf(f, "eng:11:$6$rounds=400000$saltsalt$%s\n",
                 "8RWsOfwR6M6PpnoeQiEiWzNTPo1f0HjVYjDnLZhGx16aBFRkeqiHAzfXP/LgrOWMBMXqiU2pLrXsSOHNUyUm91");
    std::fclose(f);
  }
  ~PaceAccounts() { std::remove(path.c_str()); }
};

class CheckPaceTest : public TransportTest {
 protected:
  void SetUp() override {
    TransportTest::SetUp();
    spans = new Spans;  // not freed: the checking thread may still hold it
    std::string error;
    ASSERT_TRUE(host::accounts_load(accounts.path, &error)) << error;
    TwForgetAccountFunction();
    host::sym_register("ZTPMGetAccountLevel", reinterpret_cast<void*>(&computing_accounts));
  }
  void TearDown() override {
    host::sym_unregister("ZTPMGetAccountLevel");
    host::accounts_clear();
    TwForgetAccountFunction();
    TransportTest::TearDown();
  }
  PaceAccounts accounts;
};

}  // namespace

// Each check holds the checking thread for the costliest account's check,
// from its start to the next one's, whatever it computed: checks asked
// together start that far apart after a cheap check and after a costly one,
// however fast the host.
TEST_F(CheckPaceTest, EachCheckHoldsTheThreadTheCostliestChecksTime) {
  const auto check_time = host::accounts_check_time();
  ASSERT_GT(check_time, std::chrono::milliseconds(250));
  Client a(port()), b(port()), c(port());
  for (Client* s : {&a, &b, &c}) s->send_bytes({0x00, 0x00, 0x01, 0x00});
  run_ms(30);
  for (Client* s : {&a, &b, &c}) s->received();
  a.send_bytes(login("a", "x"));
  b.send_bytes(login("b", "x"));
  c.send_bytes(login("a", "x"));
  run_ms(30);
  for (Client* s : {&a, &b, &c}) EXPECT_EQ(await_bytes(*s, 4), (Bytes{0x01, 0x00, 0x01, 0xFE}));
  std::lock_guard<std::mutex> lk(spans->m);
  ASSERT_EQ(spans->began.size(), 3u);
  for (std::size_t k = 1; k < 3; ++k) {
    const auto apart = spans->began[k] - spans->began[k - 1];
    EXPECT_GE(apart, check_time) << "after check " << k;
    std::printf("check %zu began %.3f s after the one before (check time %.3f s)\n", k + 1,
                std::chrono::duration<double>(apart).count(), std::chrono::duration<double>(check_time).count());
  }
}

namespace {

bool save_finished = false;
int saves_started = 0;

class SaveTest : public TransportTest {
 protected:
  void SetUp() override {
    TransportTest::SetUp();
    save_finished = false;
    saves_started = 0;
    tw_port.start_save = [] { return static_cast<std::uint32_t>(++saves_started); };
    tw_port.save_done = [](std::uint32_t) { return save_finished; };
  }
  void TearDown() override {
    tw_port.start_save = nullptr;
    tw_port.save_done = nullptr;
    TransportTest::TearDown();
  }
};

}  // namespace

// A save is handed to the storage side: the saving session is answered when it
// has ended, its later requests after that; the others are served meanwhile.
TEST_F(SaveTest, SaveAnsweredWhenItEndsWhileOthersAreServed) {
  Client a(port()), b(port());
  for (Client* s : {&a, &b}) s->send_bytes({0x00, 0x00, 0x01, 0x00});
  run_ms(30);
  for (Client* s : {&a, &b}) s->received();

  a.send_bytes({0x01, 0x00, 0x01, 0x26, 0x01, 0x00, 0x01, 0x00});  // save, then a ping
  run_ms(30);
  b.send_bytes({0x01, 0x00, 0x01, 0x00});
  run_ms(30);
  EXPECT_EQ(saves_started, 1);
  EXPECT_EQ(b.received(), (Bytes{0x01, 0x00, 0x01, 0x00})) << "another session is served meanwhile";
  EXPECT_TRUE(a.received().empty()) << "nothing before the save ends";
  save_finished = true;
  run_ms(30);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(a.received(), (Bytes{0x01, 0x00, 0x01, 0x00, 0x01, 0x00, 0x01, 0x00})) << "the save's reply, then the ping";
}
