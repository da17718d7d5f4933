// The text copies of the text blocks write an element only when it differs
// from what the copy makes of its source; the result must be byte for byte that
// of a copy made every pass, whatever the element held before.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "blocks/block_support.h"
#include "blocks/service_sessions.h"
#include "support/test_cells.h"

namespace {

// 40 bytes from a pattern: `text`, a zero, then `fill` up to the end (no zero
// at all when `text` has 40 characters).
Text40 element(const std::string& text, char fill) {
  Text40 t;
  std::memset(t.c, fill, sizeof t.c);
  std::memcpy(t.c, text.data(), std::min<std::size_t>(text.size(), TEXT_LEN));
  if (text.size() < TEXT_LEN) t.c[text.size()] = '\0';
  return t;
}

std::string bytes(const Text40& t) { return std::string(t.c, TEXT_LEN); }

struct Case {
  const char* name;
  Text40 before;  // the element before the copy
  Text40 source;
};

const std::string k39(39, 'a');
const std::string k40 = std::string(39, 'a') + 'z';

const Case kCases[] = {
    {"first copy over garbage", element("", 'x'), element("SPEED", '\0')},
    {"unchanged zero-padded", element("SPEED", '\0'), element("SPEED", '\0')},
    {"unchanged, garbage after the terminator", element("SPEED", 'x'), element("SPEED", '\0')},
    {"shorter source", element("SPEED HIGH", '\0'), element("SPEED", '\0')},
    {"longer source", element("SP", '\0'), element("SPEED HIGH", '\0')},
    {"same prefix, element not terminated there", element("SPEEDY", '\0'), element("SPEED", '\0')},
    {"empty source", element("SPEED", '\0'), element("", '\0')},
    {"39 characters", element("", '\0'), element(k39, '\0')},
    {"source without terminator, element equal", element(k40, '\0'), element(k40, '\0')},
    {"source without terminator", element(k39, '\0'), element(k40, '\0')},
    {"last byte differs only", element(k39, '\0'), element(k40, '\0')},
};

TEST(TextCopy, PlainCopyTakesCharactersAndTerminatorAndKeepsTheRest) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // Every pass's copy: the characters (at most 39) and a terminator; the
    // bytes after it keep what they held.
    Text40 want = c.before;
    const std::size_t n = strnlen(c.source.c, TEXT_LEN - 1);
    std::memcpy(want.c, c.source.c, n);
    want.c[n] = '\0';

    Text40 dst = c.before;
    copy_text_plain(dst, c.source);
    EXPECT_EQ(bytes(dst), bytes(want));
    copy_text_plain(dst, c.source);  // a second pass with the source unchanged
    EXPECT_EQ(bytes(dst), bytes(want));
  }
  Text40 self = element("SPEED", 'x');
  copy_text_plain(self, self);
  EXPECT_EQ(bytes(self), bytes(element("SPEED", 'x')));
}

TEST(TextCopy, SelectorCopyTakesAtMost39CharactersAndZeroFills) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::string source(c.source.c, strnlen(c.source.c, TEXT_LEN));  // a C string of 0 to 40 characters
    const Text40 want = element(source.substr(0, TEXT_LEN - 1), '\0');

    Text40 dst = c.before;
    copy_text_39(dst, source.c_str());
    EXPECT_EQ(bytes(dst), bytes(want));
    copy_text_39(dst, source.c_str());
    EXPECT_EQ(bytes(dst), bytes(want));
  }
}

TEST(TextCopy, SessionMirrorRefreshesIdentifiersOverwrittenInPlace) {
  static const char* control = "ENG-STATION-7";
  static constexpr int kIdBytes = 5;
  ServiceSessionCalls calls{[](int, ServiceSessionView* v) { *v = {}; }, [] { return control; },
                            []() -> const char* { return nullptr; }, &kIdBytes};
  block_port.sessions = calls;
  ServiceSessionMirror m;
  Text40 &control_id = test_cell(element("", 'x')), &config_id = test_cell(element("OLD", 'x'));
  auto& addrs = test_cells<std::uint32_t, kServiceSessions>();
  auto& ints = test_cells<std::int32_t, 3 * kServiceSessions>();
  m.CONTROL_ID.bind(&control_id);
  m.CONFIG_ID.bind(&config_id);
  for (int n = 0; n < kServiceSessions; ++n) {
    m.IP_ADDR[n].bind(&addrs[n]);
    m.IP_STS[n].bind(&ints[3 * n]);
    m.IP_LEV[n].bind(&ints[3 * n + 1]);
    m.IP_ERR[n].bind(&ints[3 * n + 2]);
  }
  m.pass();
  EXPECT_EQ(bytes(control_id), bytes(element("ENG-S", '\0')));  // 5 bytes of the identifier
  EXPECT_EQ(bytes(config_id), bytes(element("", '\0')));
  control_id.c[1] = 'Q';  // changed by someone else: the next pass restores it
  control_id.c[30] = 'Q';
  m.pass();
  EXPECT_EQ(bytes(control_id), bytes(element("ENG-S", '\0')));
  block_port_reset();
}

}  // namespace
