// A fresh host for every test of the operating-system layer.
#pragma once
#include <gtest/gtest.h>

#include "host/platform_services.h"

class ZtosTest : public ::testing::Test {
 protected:
  void SetUp() override { host::reset_all(); }
  void TearDown() override { host::reset_all(); }
};
