// Bench of the device-link sheets: the protection-device and synchronizer
// links, the genset-controller zeros and the chassis status block, with stubs
// for every neighbour, run on the manual clock. The master ports do not run:
// a test plays the port by writing the block's exchange table, status words
// and progress counter directly.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "blocks/modbus_master.h"
#include "support/sheet_bench.h"
#include "executive/registry.h"

inline std::vector<SheetFn> links2_sheets() {
  return sheets_named({"IFACE_VELMO", "IFACE_TRAX2", "IFACE_TOLM", "VANTAT92_IO"});
}

class Links2Bench : public SheetBench {
 public:
  Links2Bench() : SheetBench(links2_sheets(), {.allow_stubs = true, .runtime_pins = false}, Start::later) {
    bench_.start();
    velmo_ = modbus_master_tables(3);
    trax_ = modbus_master_tables(4);
    velmo_->progress = &velmo_count;
    trax_->progress = &trax_count;
  }

  // The port's side of master instance 3 (protection device) and 4 (synchronizer).
  ModbusMasterTables& velmo() { return *velmo_; }
  ModbusMasterTables& trax() { return *trax_; }
  // A register of the table, by index from 0.
  static void put(ModbusMasterTables& t, int index, std::uint16_t value) { t.ar[index] = value; }
  // The first status word of group n (from 1).
  static void status(ModbusMasterTables& t, int group, std::uint32_t value) { t.status[2 * (group - 1)] = value; }

  // Progress counters the blocks watch; a test advances them as a running port would.
  std::int32_t velmo_count = 0, trax_count = 0;

 private:
  ModbusMasterTables* velmo_ = nullptr;
  ModbusMasterTables* trax_ = nullptr;
};
