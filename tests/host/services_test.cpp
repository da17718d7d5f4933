#include <cstring>

#include "host/console.h"
#include "host/kernel.h"
#include "host/kernel_fixture.h"
#include "host/platform_services.h"

using namespace host;

TEST_F(KernelTest, IdentityDefaultsPassThePlatformCheck) {
  char part[40];
  ZTGetFootprintPartNumber(part);
  EXPECT_EQ(std::strncmp(part, "7300-2185", 9), 0);
  EXPECT_EQ(os_version().substr(0, 11), "VxWorks 6.9");
  EXPECT_EQ(ZTGetAccountManagement(), 0);
  char ip[16];
  EXPECT_EQ(ZTIPGet(0, ip), 0);
  EXPECT_STREQ(ip, "127.0.0.1");
  EXPECT_EQ(ZTIPGet(7, ip), -1);

  PlatformConfig c = platform_config();
  c.part_number = "7300-1000";
  c.model = std::string(60, 'M');
  c.account_management = 1;
  set_platform_config(c);
  ZTGetFootprintPartNumber(part);
  EXPECT_STREQ(part, "7300-1000");
  char model[40];
  ZTGetModel(model);
  EXPECT_EQ(std::strlen(model), 39u);
  EXPECT_EQ(ZTGetAccountManagement(), 1);
}

TEST_F(KernelTest, ANewClockConnectReplacesTheOldHook) {
  static int a, b;
  a = b = 0;
  ZTClkConnect([](std::intptr_t) { return ++a; }, 0);
  advance_ticks(2);
  ZTClkConnect([](std::intptr_t) { return ++b; }, 0);
  advance_ticks(3);
  ZTClkDisconnect();
  advance_ticks(3);
  EXPECT_EQ(a, 2);
  EXPECT_EQ(b, 3);
}

TEST_F(KernelTest, TimerFollowsTheManualClock) {
  const std::uint32_t t0 = ZTGetTimer();
  advance_ticks(200);
  EXPECT_EQ(static_cast<std::uint32_t>(ZTGetTimer() - t0), 1'000'000u);
}

TEST_F(KernelTest, CpuRequestRunsOnlyOnceConnectedAndEnabled) {
  static int requests;
  requests = 0;
  EXPECT_FALSE(cpu_request_trigger());
  ZTCpuRqstConnect([](std::intptr_t arg) { return requests += static_cast<int>(arg); }, 5);
  EXPECT_FALSE(cpu_request_trigger());
  ZTCpuRqstInit();
  EXPECT_TRUE(cpu_request_trigger());
  EXPECT_EQ(requests, 5);
}

TEST_F(KernelTest, SymbolRegistryFindsOnlyRegisteredNames) {
  static int word = 7;
  void* found = &word + 1;
  EXPECT_EQ(ZTSymFindByName("ApplicationShutdownPermissive", &found), -1);
  EXPECT_EQ(found, &word + 1);
  sym_register("ApplicationShutdownPermissive", &word);
  EXPECT_EQ(ZTSymFindByName("ApplicationShutdownPermissive", &found), 0);
  EXPECT_EQ(found, &word);
  sym_unregister("ApplicationShutdownPermissive");
  EXPECT_EQ(ZTSymFindByName("ApplicationShutdownPermissive", &found), -1);
}

TEST_F(KernelTest, DriveSpaceAnswersFromTheRootFolderOrTheSetFigure) {
  PlatformConfig c = platform_config();
  c.root = "/";
  set_platform_config(c);
  EXPECT_EQ(ZTDriveSpaceAvailable(1), 0);
  c.drive_free_bytes = 1000;
  set_platform_config(c);
  EXPECT_EQ(ZTDriveSpaceAvailable(1000), 0);
  EXPECT_EQ(ZTDriveSpaceAvailable(1001), 1);
  c.drive_free_bytes = -1;
  c.root = "/nonexistent/folder";
  set_platform_config(c);
  EXPECT_EQ(ZTDriveSpaceAvailable(1), -1);
}

TEST_F(KernelTest, PlatformCallsAreRecordedAndTheSpiSemaphoreExcludes) {
  std::vector<int> order;
  task_spawn("spi", 50, 0, 0, [&] {
    YV_WaitSpi5Sem();
    task_spawn("other", 40, 0, 0, [&] {
      YV_WaitSpi5Sem();  // waits: the bus is taken
      order.push_back(2);
      YV_SignalSpi5Sem();
    });
    order.push_back(1);
    YV_SignalSpi5Sem();
  });
  run_until_idle();
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  ZTCleanup();
  ZTCanLed1Off();
  ZTCanLed2Off();
  MSCANADisconnect(nullptr);
  MSCANBDisconnect(nullptr);
  MSCANCDisconnect(nullptr);
  const auto calls = recorded_calls();
  const std::vector<std::string> tail(calls.end() - 6, calls.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"ZTCleanup", "ZTCanLed1Off", "ZTCanLed2Off",
                                            "MSCANADisconnect", "MSCANBDisconnect",
                                            "MSCANCDisconnect"}));
}

TEST_F(KernelTest, ConsoleLogAndEventsAreCaptured) {
  console_printf("a %d\n", 1);
  console_printf("b");
  log_msg("reader: %s\n", "line 3");
  event_line("state 9 Application is running");
  EXPECT_EQ(console_text(), "a 1\nb");
  EXPECT_EQ(console_lines(), (std::vector<std::string>{"a 1", "b"}));
  EXPECT_EQ(log_lines(), (std::vector<std::string>{"reader: line 3"}));
  EXPECT_EQ(event_lines(), (std::vector<std::string>{"state 9 Application is running"}));
}
