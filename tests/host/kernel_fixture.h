// Every kernel test starts and ends with a fresh host: no tasks, no semaphores,
// manual clock at 200 ticks/s.
#pragma once
#include <gtest/gtest.h>

#include "host/platform_services.h"

class KernelTest : public ::testing::Test {
 protected:
  void SetUp() override { host::reset_all(); }
  void TearDown() override { host::reset_all(); }
};
