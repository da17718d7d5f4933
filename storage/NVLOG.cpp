#include "storage/NVLOG.h"

#include <cstring>

#include "platform/console.h"
#include "platform/numeric.h"
#include "platform/byte_order.h"
#include "platform/ztiodprt.h"
#include "platform/ztosfile.h"
#include "platform/ztosleep.h"
#include "platform/ztossync.h"
#include "storage/eefile.h"
#include "storage/storage_hooks.h"
#include "storage/tmp_ram.h"

float _NVlogBuffer[NV_LOG_SIZE];
std::uint32_t _NVnumWrites = 0;
NvMemLogCells nv_mem_log_cells;

namespace {

bool index_ok(std::int32_t index) { return index >= 0 && index < NV_LOG_SIZE; }

bool write32(std::int32_t fd, std::uint32_t v) {
  unsigned char b[4];
  be_put32(b, v);
  return ZTOS_WriteFile(fd, b, 4) == 1;
}

bool read32(std::int32_t fd, std::uint32_t& v) {
  unsigned char b[4];
  if (ZTOS_ReadFile(fd, b, 4) != 1) return false;
  v = be_get32(b);
  return true;
}

void report_name(const char* format, const char* prefix, const std::string& name) {
  platform::console_printf(format, name.c_str());
  const std::string text = prefix + name;
  storage_send_event(6, text.c_str());
}

std::int32_t abandon(std::int32_t fd, const std::string& tmp) {
  if (fd != 0) ZTOS_CloseFile(fd);
  ZTOS_DeleteFile(tmp.c_str());
  return 0;
}

enum class TableRead { counts_short, values_short, whole };

// Reads the heading, the counts and the values into _NVlogBuffer. `report`
// prints and sends what is short; `last` and `count` hold what was read.
TableRead read_table(std::int32_t fd, bool report, std::int32_t& last, std::int32_t& count) {
  char line[EE_LINE_LEN];
  hGetLine(fd, line);
  hGetLine(fd, line);
  std::uint32_t w = 0;
  if (!read32(fd, w)) {
    if (report) storage_report(6, "Error in ReadNVLogTable(num_values)");
    return TableRead::counts_short;
  }
  last = static_cast<std::int32_t>(w);
  if (!read32(fd, w)) {
    if (report) storage_report(6, "Error in ReadNVLogTable(count)");
    return TableRead::counts_short;
  }
  count = static_cast<std::int32_t>(w);
  for (std::int32_t i = 0; i <= last && i < NV_LOG_SIZE; ++i) {
    if (!read32(fd, w)) {
      if (report) {
        platform::console_printf("Error in ReadNVLogTable(value%d)\n", i);
        storage_send_event(6, "Error in ReadNVLogTable(value)");
      }
      return TableRead::values_short;
    }
    std::memcpy(&_NVlogBuffer[i], &w, 4);
  }
  return TableRead::whole;
}

}  // namespace

std::string nv_file_name() { return std::string(uvAppName) + ".nlg"; }
std::string nv_tmp_name() { return nv_file_name() + ".tmp"; }

std::int32_t EElog(std::int32_t index, std::int32_t write, float value) {
  if (!index_ok(index)) return 0;
  _NVlogBuffer[index] = value;
  if (write == 0) return 0;

  const std::string name = nv_file_name();
  const std::string tmp = nv_tmp_name();
  const std::int32_t fd = ZTOS_CreateFileWrite(tmp.c_str());
  if (fd == 0) {
    report_name("Error opening NVlog FileName %s\n", "Error opening NVlog FileName ", tmp);
    return 0;
  }
  ++_NVnumWrites;
  char line1[EE_LINE_LEN];
  char line2[EE_LINE_LEN];
  const std::int32_t n1 = ZTIO_sprintf(line1, sizeof line1, "%s\n", NV_BIN_HEADER);
  const std::int32_t n2 =
      ZTIO_sprintf(line2, sizeof line2, "Application \"%s\" CODER-generated %s\n", uvAppName, _uvMOEDATE);
  const std::uint32_t needed =
      static_cast<std::uint32_t>(n1 - 1 + n2 + 13 + 4 * index) + 256u;
  if (ZTOS_DriveSpaceAvailable(needed, 0) == 0) {
    storage_send_event(6, "Insufficient memory space for NVLog file");
    return abandon(fd, tmp);
  }
  if (ZTOS_WriteFile(fd, line1, static_cast<std::uint32_t>(n1)) != 1 ||
      ZTOS_WriteFile(fd, line2, static_cast<std::uint32_t>(n2)) != 1) {
    storage_report(6, "Error in WriteEETable Heading");
    return abandon(fd, tmp);
  }
  if (!write32(fd, static_cast<std::uint32_t>(index))) {
    storage_report(6, "Error in WriteNVlogTable(num_vars)");
    return abandon(fd, tmp);
  }
  if (!write32(fd, _NVnumWrites)) {
    storage_report(6, "Error in WriteNVlogTable(Count)");
    return abandon(fd, tmp);
  }
  for (std::int32_t i = 0; i <= index; ++i) {
    std::uint32_t w;
    std::memcpy(&w, &_NVlogBuffer[i], 4);
    if (!write32(fd, w)) {
      storage_report(6, "Error in WriteEETable(REAL)");
      return abandon(fd, tmp);
    }
  }
  if (ZTOS_CloseFile(fd) != 1) {
    report_name("Error flushing file %s\n", "Error flushing file ", tmp);
    return abandon(0, tmp);
  }
  // As the save file: the complete new file is synced and then replaces the
  // old one in one rename.
  if (ZTOS_SyncFile(tmp.c_str()) != 1) {
    report_name("Error flushing file %s\n", "Error flushing file ", tmp);
    return abandon(0, tmp);
  }
  if (ZTOS_RenameFile(tmp.c_str(), name.c_str()) != 1) {
    report_name("Error renaming file %s\n", "Error renaming file ", tmp);
    return abandon(0, tmp);
  }
  ZTOS_SyncDirectory(nullptr);
  return 1;
}

float EEget(std::int32_t index) {
  if (index != -1 && !index_ok(index)) return 0.0f;
  const std::int32_t fd = ZTOS_OpenFileRead(nv_file_name().c_str());
  if (fd == 0) return 0.0f;
  std::int32_t last = -1, count = 0;
  const TableRead read = read_table(fd, true, last, count);
  ZTOS_CloseFile(fd);
  if (read == TableRead::counts_short) return 0.0f;
  if (index == -1) {
    _NVnumWrites = static_cast<std::uint32_t>(count);
    return static_cast<float>(count);
  }
  if (index > last) return 0.0f;
  return _NVlogBuffer[index];
}

std::int32_t NVLogReadTable() {
  const std::int32_t fd = ZTOS_OpenFileRead(nv_file_name().c_str());
  if (fd == 0) return -1;
  std::int32_t last = -1, count = 0;
  const TableRead read = read_table(fd, false, last, count);
  ZTOS_CloseFile(fd);
  return read == TableRead::whole ? last + 1 : -1;
}

void COND_MON_NV_MEM_LOG_17753(std::intptr_t) {
  if (storage_wait_app_inited) storage_wait_app_inited();
  NvMemLogCells& c = nv_mem_log_cells;
  for (int i = 0; i < NV_MEM_LOG_VALUES; ++i)
    if (c.out[i]) *c.out[i] = EEget(i);
  if (c.count) *c.count = sat_f2i(EEget(-1));
  ZTOS_SleepMillisec(1000);
  for (;;) {
    if (c.write_request && *c.write_request == 1) {
      for (int i = 0; i < NV_MEM_LOG_VALUES - 1; ++i) EElog(i, 0, c.logged[i] ? *c.logged[i] : 0.0f);
      const std::int32_t ok = EElog(NV_MEM_LOG_VALUES - 1, 1, c.logged[10] ? *c.logged[10] : 0.0f);
      if (c.result) *c.result = ok;
      if (c.count) *c.count = static_cast<std::int32_t>(static_cast<std::uint32_t>(*c.count) + 1u);
      *c.write_request = 0;
    }
    ZTOS_SleepMillisec(250);
  }
}
