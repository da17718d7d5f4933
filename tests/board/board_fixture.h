// A fresh board for every test: host reset, board model with a private root
// folder for the calibration store, drivers at their load-time state. At the
// end no access may have hit an address outside the board's register map.
#pragma once
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "board/VantaActuator.h"
#include "board/VantaAnalogIns.h"
#include "board/VantaCalibration.h"
#include "board/VantaCpuIntr.h"
#include "board/VantaDiscretes.h"
#include "board/VantaHwDepend.h"
#include "board/VantaRbFaults.h"
#include "board/VantaSeams.h"
#include "board/VantaTss.h"
#include "board/VantaTssProcess.h"
#include "executive/link.h"
#include "host/board_chips.h"
#include "host/board_model.h"
#include "host/console.h"
#include "host/platform_services.h"

inline std::vector<std::string>& recorded_events() {
  static std::vector<std::string> events;
  return events;
}

inline std::int32_t record_event(std::uint32_t level, const char* text) {
  recorded_events().push_back(std::to_string(level) + ":" + text);
  return 1;
}

class BoardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host::reset_all();
    // The board's runtime pins are stubs of an empty linked application.
    ASSERT_TRUE(link_application(std::make_unique<AppDecl>(), {.allow_stubs = true}).ok());
    root_ = std::filesystem::temp_directory_path() /
            ("board_test_" + std::to_string(::getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
    host::PlatformConfig config;
    config.root = root_.string();
    host::set_platform_config(config);
    host::chips_reset();
    host::board_model_reset();
    // The teardown checks every access against the register map in the log.
    host::board_reg_set_logging(true);
    recorded_events().clear();
    board_port.app_event = record_event;
    std::memset(VantaCalData, 0, sizeof VantaCalData);
    WriteFlash = 0;
    IoLock = 1;
    chassisNumber = -1;
    VantaActDataReset();
    VantaRbFaultsReset();
    VantaDiscretesReset();
    VantaTssReset();
    VantaTssProcessReset();
    VantaCpuIntrReset();
    ps3_3Value = 0.0f;
  }

  void TearDown() override {
    EXPECT_TRUE(host::board_model_unknown_accesses().empty()) << "access outside the register map";
    host::board_model_set_ctrl_read_action(nullptr);
    board_port.app_event = nullptr;
    host::reset_all();
    std::filesystem::remove_all(root_);
  }

  static std::uint16_t reg(std::uint32_t address) {
    return static_cast<std::uint16_t>(host::board_reg_peek(address - host::kBoardRegBase, 16));
  }

  // The logged writes as {board address, value}.
  static std::vector<std::pair<std::uint32_t, std::uint32_t>> writes() {
    std::vector<std::pair<std::uint32_t, std::uint32_t>> out;
    for (const host::BoardRegAccess& a : host::board_model_writes()) {
      out.emplace_back(host::kBoardRegBase + a.offset, a.value);
    }
    return out;
  }

  // A calibration record with every pair at gain 1, offset 0 and a valid checksum.
  static void unit_record(std::uint32_t (&words)[host::kCalStoreWords]) {
    std::uint32_t sum = 0;
    for (int i = 0; i < 88; ++i) {
      words[i] = i % 2 == 0 ? 0x3F800000u : 0u;
      sum += words[i];
    }
    words[88] = 0u - sum;
  }

  std::filesystem::path root_;
};
