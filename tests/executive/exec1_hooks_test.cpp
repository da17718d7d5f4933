// The executive's small hooks that reach devices and words of other parts.
#include <gtest/gtest.h>

#include <vector>

#include "executive/appmain.h"
#include "platform/ztiodev.h"

namespace {

// The defaulted equality lets the test compare the whole recorded sequence, order included, in one
// expectation.
struct Control {
  std::int32_t code;
  std::intptr_t value, value2;
  bool operator==(const Control&) const = default;
};
std::vector<Control> g_controls;

// The fixed 7 shows that each hook hands back the device's own result.
std::uint32_t record_control(const DeviceEntry*, std::int32_t code, std::intptr_t value, std::intptr_t value2) {
  g_controls.push_back({code, value, value2});
  return 7;
}

TEST(ExecHooks, ScreenControlsSendTheirCodesToTheDevice) {
  DeviceEntry table[ndevs] = {};
  table[1].control = record_control;
  g_controls.clear();
  ZTIO_useTable(table);
  EXPECT_EQ(clear_screen(1), 7u);
  EXPECT_EQ(gotoxy(1, 4, 9), 7u);
  EXPECT_EQ(clear_line(1, 3), 7u);
  // The table is a local array, so it is taken out of use before the test returns.
  ZTIO_useTable(nullptr);
  EXPECT_EQ(g_controls, (std::vector<Control>{{12, 0, 0}, {11, 4, 9}, {13, 3, 0}}));
}

TEST(ExecHooks, ServiceWordsAreCleared) {
  // Nonzero starting values make the zeros below prove that the two calls wrote them.
  tunable_print = 1;
  for (std::int32_t& w : serv_ports_used) w = 5;
  check_service_print();
  set_service_pwds();
  EXPECT_EQ(tunable_print, 0);
  for (std::int32_t w : serv_ports_used) EXPECT_EQ(w, 0);
}

}  // namespace
