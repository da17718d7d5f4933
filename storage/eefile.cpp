#include "storage/eefile.h"

#include <cstdio>
#include <cstring>

#include "executive/app_memory.h"
#include "platform/kernel.h"
#include "platform/console.h"
#include "platform/byte_order.h"
#include "platform/ztiodprt.h"
#include "platform/ztosfile.h"
#include "platform/ztosleep.h"
#include "platform/ztossem.h"
#include "platform/ztossync.h"
#include "storage/storage_hooks.h"
#include "storage/tmp_ee.h"

std::uint16_t service_pwds[NumServTasks];
std::uint16_t debug_pwds[NumServTasks];
std::uint16_t config_pwds[NumServTasks];
std::uint16_t fault_pwds[NumServTasks];
std::uint16_t act_corr_pwds[NumServTasks];
std::uint16_t ee_dnld_pwds[NumServTasks];

char ee_ConfigID[TEXT_LEN], ee_ControlID[TEXT_LEN];
char ee_Custom1[TEXT_LEN], ee_Custom2[TEXT_LEN], ee_Custom3[TEXT_LEN], ee_Custom4[TEXT_LEN];
char OLDee_ConfigID[EE_ID_LEN], OLDee_ControlID[EE_ID_LEN];
char OLDee_Custom1[EE_ID_LEN], OLDee_Custom2[EE_ID_LEN], OLDee_Custom3[EE_ID_LEN], OLDee_Custom4[EE_ID_LEN];

std::vector<AdaptCurve> AdaptCurPer;
bool (*ee_save_stop_hook)() = nullptr;

namespace {

constexpr int kNumPwdSets = 6;
constexpr int kNumIds = 6;
constexpr std::uint32_t kPwdBytes = 2 * kNumPwdSets * NumServTasks;
constexpr std::uint32_t kIdBytes = EE_ID_LEN * kNumIds;

std::uint16_t* const pwd_sets[kNumPwdSets] = {service_pwds, debug_pwds, config_pwds,
                                              fault_pwds,   act_corr_pwds, ee_dnld_pwds};
char* const ids[kNumIds] = {ee_ConfigID, ee_ControlID, ee_Custom1, ee_Custom2, ee_Custom3, ee_Custom4};
char* const old_ids[kNumIds] = {OLDee_ConfigID, OLDee_ControlID, OLDee_Custom1,
                                OLDee_Custom2,  OLDee_Custom3,   OLDee_Custom4};
const char* const default_ids[kNumIds] = {"Dflt Config ID", "Dflt Control ID", "NoVal", "NoVal", "NoVal", "NoVal"};

const char* const kind_names[] = {"REAL", "INTEGER", "ZTBOOLEAN", "ZTTIMER", "STRNG", "MOEDATE", "Structure"};

// One save at a time: the housekeeping task and the service tool's save both
// come through here.
std::int32_t ee_save_sem = 0;
// A write failed: the file lags the saved copies, so the next save writes.
bool ee_write_pending = false;
// A curve point could not be written into the file being built.
bool curve_write_failed = false;
// The save file could not be loaded nor kept aside: this start's saves leave
// it as it is.
bool ee_file_held = false;

std::uint32_t word_at(const void* address) {
  std::uint32_t w;
  std::memcpy(&w, address, 4);
  return w;
}

void set_word_at(void* address, std::uint32_t w) { std::memcpy(address, &w, 4); }

bool table_end(const EEInitEntry& e) { return e.kind == EE_TABLE_END; }
bool skipped(const EEInitEntry& e) { return ee_kind(e.kind) > EE_STRUCT; }

// Heading line 2 of this build.
void build_line2(char* line) {
  ZTIO_sprintf(line, EE_LINE_LEN, "Application \"%s\" CODER-generated %s", uvAppName, _uvMOEDATE);
}

void report_text(std::uint32_t level, const char* prefix, const std::string& name) {
  const std::string text = prefix + name;
  storage_send_event(level, text.c_str());
}

void clear_moedate() { std::memset(_eeMOEDATE, 0, sizeof _eeMOEDATE); }

// One heading line (see hGetLine); `consumed` grows by the bytes read.
std::int32_t get_line(std::int32_t fd, char* buffer, std::uint32_t& consumed) {
  std::int32_t len = 0;
  for (;;) {
    char ch;
    if (ZTOS_ReadFileBytes(fd, &ch, 1) != 1) {
      buffer[len] = '\0';
      return 1;
    }
    ++consumed;
    if (ch == '\r') continue;
    if (ch == '\n') {
      buffer[len] = '\0';
      return 0;
    }
    if (len == 0 && (ch == ' ' || ch == '\t')) continue;
    // The rest of a line too long for the buffer is dropped; what is kept is
    // longer than any heading, so the line does not match.
    if (len < EE_LINE_LEN - 1) buffer[len++] = ch;
  }
}

// Heading check; `report` prints and sends what is wrong. `consumed` is the
// length of the heading lines as they stand in the file.
std::int32_t read_heading(std::int32_t fd, bool report, std::uint32_t& consumed) {
  consumed = 0;
  char line[EE_LINE_LEN];
  get_line(fd, line, consumed);
  std::int32_t format;
  if (std::strcmp(line, EE_BIN_HEADER) == 0) {
    format = 2;
  } else if (std::strcmp(line, EE_TXT_HEADER) == 0) {
    format = 1;
  } else {
    if (report) storage_report(3, "Error in ReadValidateEEFileHeading (Cannot read FileMode marker)");
    return 0;
  }
  char expected[EE_LINE_LEN];
  build_line2(expected);
  get_line(fd, line, consumed);
  if (std::strcmp(line, expected) == 0) return format;
  if (report) storage_report(3, "Error in ReadValidateEEFileHeading (Invalid ApplicationName or CoderDate)");
  return 0;
}

std::uint32_t values_length() {
  std::uint32_t n = 0;
  for (const EEInitEntry& e : _eeinittab) {
    if (table_end(e)) break;
    n += ee_entry_bytes(e.kind);
  }
  return n;
}

// Bytes after the heading lines in a complete file of this build.
std::uint32_t body_length() {
  return values_length() + kPwdBytes + kIdBytes + 4u * static_cast<std::uint32_t>(getCurvesCount());
}

std::uint32_t file_size(std::int32_t fd) {
  std::uint32_t size = 0;
  ZTOS_GetFileSize(fd, &size);
  return size;
}

// Reads and drops `count` bytes; true when all were there.
bool skip_bytes(std::int32_t fd, std::uint32_t count) {
  unsigned char scratch[512];
  while (count > 0) {
    const std::uint32_t n = count < sizeof scratch ? count : sizeof scratch;
    if (ZTOS_ReadFile(fd, scratch, n) != 1) return false;
    count -= n;
  }
  return true;
}

// A save that was cut off after its temporary file was complete leaves that
// file as the only copy when there was no save file before: take it over.
bool adopt_complete_tmp() {
  const std::string tmp = ee_tmp_name();
  const std::int32_t fd = ZTOS_OpenFileRead(tmp.c_str());
  if (fd == 0) return false;
  std::uint32_t heading = 0;
  bool complete = read_heading(fd, false, heading) == 2 && file_size(fd) == heading + body_length();
  char date[EE_DATE_LEN];
  complete = complete && ZTOS_ReadFile(fd, date, sizeof date) == 1 &&
             std::strncmp(date, _uvMOEDATE, EE_DATE_LEN) == 0;
  ZTOS_CloseFile(fd);
  if (!complete || ZTOS_RenameFile(tmp.c_str(), ee_file_name().c_str()) != 1) return false;
  ZTOS_SyncDirectory(nullptr);
  return true;
}

// Bytes of an entry's value as the file holds them.
void encode(const EEInitEntry& e, const void* value, unsigned char* out) {
  const std::uint32_t n = ee_entry_bytes(e.kind);
  if (ee_kind(e.kind) <= EE_ZTTIMER) {
    be_put32(out, word_at(value));
  } else {
    std::memcpy(out, value, n);
  }
}

void decode(const EEInitEntry& e, const unsigned char* in, void* value) {
  if (ee_kind(e.kind) <= EE_ZTTIMER) {
    set_word_at(value, be_get32(in));
  } else {
    std::memcpy(value, in, ee_entry_bytes(e.kind));
  }
}

// The live value of an entry takes its saved copy (from_initial false) or its
// initial value, which the saved copy takes too.
void put_live(const EEInitEntry& e, bool from_initial) {
  const std::uint32_t kind = ee_kind(e.kind);
  if (kind == EE_MOEDATE) {
    std::memcpy(_eeMOEDATE, _uvMOEDATE, EE_DATE_LEN);
    return;
  }
  if (kind > EE_STRUCT || e.live == nullptr) return;
  const void* source = from_initial ? e.init : e.saved;
  const std::uint32_t n = ee_entry_bytes(e.kind);
  std::memcpy(e.live, source, n);
  if (from_initial) std::memcpy(e.saved, e.init, n);
}

// Compares an entry's live value with its saved copy; a difference is copied
// into the saved copy. True when they differed.
bool take_change(const EEInitEntry& e) {
  switch (ee_kind(e.kind)) {
    case EE_REAL: {
      float live, saved;
      std::memcpy(&live, e.live, 4);
      std::memcpy(&saved, e.saved, 4);
      if (live == saved) return false;
      std::memcpy(e.saved, e.live, 4);
      return true;
    }
    case EE_INTEGER:
    case EE_ZTBOOLEAN:
    case EE_ZTTIMER:
      if (word_at(e.live) == word_at(e.saved)) return false;
      set_word_at(e.saved, word_at(e.live));
      return true;
    case EE_STRNG:
      if (std::strncmp(static_cast<const char*>(e.live), static_cast<const char*>(e.saved), TEXT_LEN) == 0)
        return false;
      std::memcpy(e.saved, e.live, TEXT_LEN);
      return true;
    case EE_MOEDATE:
      if (std::strncmp(_eeMOEDATE, _uvMOEDATE, EE_DATE_LEN) == 0) return false;
      std::memcpy(_eeMOEDATE, _uvMOEDATE, EE_DATE_LEN);
      return true;
    case EE_STRUCT: {
      const std::uint32_t n = ee_entry_bytes(e.kind);
      if (std::memcmp(e.live, e.saved, n) == 0) return false;
      std::memcpy(e.saved, e.live, n);
      return true;
    }
    default: return false;
  }
}

// Ends a failed write: the temporary file goes, the old file stays.
std::int32_t abandon(std::int32_t fd, const std::string& tmp) {
  if (fd != 0) ZTOS_CloseFile(fd);
  ZTOS_DeleteFile(tmp.c_str());
  return 0;
}

void report_print(std::uint32_t level, const char* format, const char* prefix, const std::string& name) {
  platform::console_printf(format, name.c_str());
  report_text(level, prefix, name);
}

// ---- Layout record ----------------------------------------------------------

std::string layout_tmp_name() { return ee_layout_name() + ".tmp"; }

constexpr std::size_t kLayoutLineLen = 64;

void layout_line(char* line, std::uint32_t digest, std::uint32_t count) {
  ZTIO_sprintf(line, kLayoutLineLen, "EE layout %08X %u\n", digest, count);
}

enum class LayoutCheck { same, missing, unreadable, other };

const char* layout_reason(LayoutCheck c) {
  switch (c) {
    case LayoutCheck::missing: return "no layout record";
    case LayoutCheck::unreadable: return "layout record unreadable";
    default: return "saved values of another layout";
  }
}

// Compares the layout record with this build's layout. A record that is not
// exactly one line of the form written here is unreadable.
LayoutCheck check_layout() {
  const std::string name = ee_layout_name();
  const std::int32_t fd = ZTOS_OpenFileRead(name.c_str());
  if (fd == 0) return LayoutCheck::missing;
  char text[kLayoutLineLen + 1] = {};
  const std::int32_t n = ZTOS_ReadFileBytes(fd, text, kLayoutLineLen);
  ZTOS_CloseFile(fd);
  if (n <= 0) return LayoutCheck::unreadable;
  text[n] = '\0';
  char expected[kLayoutLineLen];
  layout_line(expected, _eeLayout.digest, _eeLayout.count);
  if (std::strcmp(text, expected) == 0) return LayoutCheck::same;
  unsigned digest = 0, count = 0;
  if (std::sscanf(text, "EE layout %8X %u", &digest, &count) != 2) return LayoutCheck::unreadable;
  char rebuilt[kLayoutLineLen];
  layout_line(rebuilt, digest, count);
  return std::strcmp(text, rebuilt) == 0 ? LayoutCheck::other : LayoutCheck::unreadable;
}

bool guard_in_use() {
  const std::int32_t fd = ZTOS_OpenFileRead(ee_guard_name().c_str());
  if (fd == 0) return false;
  ZTOS_CloseFile(fd);
  return true;
}

// Writes a small file completely and syncs it; true when done.
bool write_synced(const std::string& name, const char* text) {
  const std::int32_t fd = ZTOS_CreateFileWrite(name.c_str());
  if (fd == 0) return false;
  const bool written = ZTOS_WriteFile(fd, text, static_cast<std::uint32_t>(std::strlen(text))) == 1;
  if (ZTOS_CloseFile(fd) != 1 || !written || ZTOS_SyncFile(name.c_str()) != 1) {
    ZTOS_DeleteFile(name.c_str());
    return false;
  }
  return true;
}

// Replaces the layout record with this build's, the way the save file is
// replaced, and marks layout records as in use. 1 done, 0 failed (reported).
std::int32_t write_layout_record() {
  const std::string name = ee_layout_name();
  const std::string tmp = layout_tmp_name();
  char line[kLayoutLineLen];
  layout_line(line, _eeLayout.digest, _eeLayout.count);
  bool ok = write_synced(tmp, line) && ZTOS_RenameFile(tmp.c_str(), name.c_str()) == 1;
  if (ok && !guard_in_use())
    ok = write_synced(ee_guard_name(), "The save file beside this one is loaded only with its layout record.\n");
  if (ok) ok = ZTOS_SyncDirectory(nullptr) == 1;
  if (!ok) {
    ZTOS_DeleteFile(tmp.c_str());
    report_print(6, "Error writing EE layout record %s\n", "Error writing EE layout record ", name);
    return 0;
  }
  return 1;
}

bool file_exists(const std::string& name) {
  const std::int32_t fd = ZTOS_OpenFileRead(name.c_str());
  if (fd == 0) return false;
  ZTOS_CloseFile(fd);
  return true;
}

// A save file that cannot be loaded is kept for inspection under a name of its
// own, the first free one of "<name>.bad1" ... "<name>.bad99", with its layout
// record beside it as "<kept>.layout"; the start then uses the initial values.
// A kept file is never written over: a start of another build that keeps this
// build's file keeps it under the next free number, and the user's last save
// stays wherever it was kept. When no name is free or the rename fails, the
// file stays where it is and no save of this start writes over it.
void keep_aside(const char* reason) {
  const std::string name = ee_file_name();
  std::string kept;
  for (int n = 1; n <= kEEKeptFiles && kept.empty(); ++n) {
    const std::string candidate = ee_bad_name(n);
    if (!file_exists(candidate) && !file_exists(candidate + ".layout")) kept = candidate;
  }
  char printed[ZTIO_PRINT_AREA];
  char sent[ZTIO_PRINT_AREA];
  ZTIO_sprintf(sent, sizeof sent, "Error in ReadEETable (%s)", reason);
  if (kept.empty() || ZTOS_RenameFile(name.c_str(), kept.c_str()) != 1) {
    ee_file_held = true;
    ZTIO_sprintf(printed, sizeof printed,
                 "Error in ReadEETable (%s): %s cannot be kept aside (%s); it stays as it is and is not saved "
                 "over; the initial values are in use",
                 reason, name.c_str(), kept.empty() ? "every kept name is taken" : "rename failed");
    storage_report(6, printed, sent);
    storage_send_event(6, "Save file cannot be kept aside, not saved over; initial values in use");
    return;
  }
  if (file_exists(ee_layout_name())) ZTOS_RenameFile(ee_layout_name().c_str(), (kept + ".layout").c_str());
  ZTOS_SyncDirectory(nullptr);
  ZTIO_sprintf(printed, sizeof printed, "Error in ReadEETable (%s): kept as %s; the initial values are in use", reason,
               kept.c_str());
  storage_report(6, printed, sent);
  // Within an event's 80 characters: the kept name and what the unit runs on.
  char kept_event[ZTIO_PRINT_AREA];
  ZTIO_sprintf(kept_event, sizeof kept_event, "Save file kept as %s; the initial values are in use", kept.c_str());
  storage_send_event(6, kept_event);
}

std::int32_t save_sem() {
  if (ee_save_sem == 0) ee_save_sem = ZTOS_CreateSemaphore("EE_SAVE", 1, 1);
  return ee_save_sem;
}

}  // namespace

std::string ee_file_name() { return std::string(uvAppName) + ".ee"; }
std::string ee_tmp_name() { return ee_file_name() + ".tmp"; }
std::string ee_bad_name(int number) { return ee_file_name() + ".bad" + std::to_string(number); }
std::string ee_layout_name() { return ee_file_name() + ".layout"; }
std::string ee_guard_name() { return ee_file_name() + ".guard"; }

std::uint32_t ee_file_length() {
  return static_cast<std::uint32_t>(WriteEEFileHeading(0, 2, 1)) + values_length() + kPwdBytes + kIdBytes +
         4u * static_cast<std::uint32_t>(getCurvesCount());
}

std::int32_t hGetLine(std::int32_t fd, char* buffer) {
  std::uint32_t consumed = 0;
  return get_line(fd, buffer, consumed);
}

std::int32_t ReadValidateEEFileHeading(std::int32_t fd) {
  std::uint32_t consumed = 0;
  return read_heading(fd, true, consumed);
}

std::int32_t WriteEEFileHeading(std::int32_t fd, std::int32_t format, std::int32_t measureOnly) {
  char line1[EE_LINE_LEN];
  char line2[EE_LINE_LEN];
  const std::int32_t n1 = ZTIO_sprintf(line1, sizeof line1, "%s\n", format == 2 ? EE_BIN_HEADER : EE_TXT_HEADER);
  char app_line[EE_LINE_LEN];
  build_line2(app_line);
  const std::int32_t n2 = ZTIO_sprintf(line2, sizeof line2, "%s\n", app_line);
  if (measureOnly) return n1 + n2;
  if (ZTOS_WriteFile(fd, line1, static_cast<std::uint32_t>(n1)) != 1) {
    storage_report(6, "Error in WriteEETable Heading (FirstLine FileMode)");
    return 1;
  }
  if (ZTOS_WriteFile(fd, line2, static_cast<std::uint32_t>(n2)) != 1) {
    storage_report(6, "Error in WriteEETable Heading (SecondLine _uvAppName _uvMOEDATE)");
    return 1;
  }
  return 0;
}

std::int32_t getCurvesCount() {
  std::int32_t n = 0;
  for (const AdaptCurve& c : AdaptCurPer) n += c.num_points > 0 ? c.num_points : 0;
  return n;
}

std::int32_t UpdatePersistantCurves(std::int32_t mode, std::int32_t fd) {
  if (mode < 0 || mode > 3) {
    storage_report(6, "Error in EE Table(CAL_CUR)");
    return 0;
  }
  std::int32_t differs = 0;
  for (const AdaptCurve& c : AdaptCurPer) {
    for (std::int32_t i = 0; i < c.num_points; ++i) {
      unsigned char b[4];
      float v;
      switch (mode) {
        case 1:
          if (ZTOS_ReadFile(fd, b, 4) != 1) {
            storage_report(6, "Error in ReadEETable(CAL_CUR)");
            break;
          }
          set_word_at(&c.points[i], be_get32(b));
          break;
        case 3:
          if (ZTOS_ReadFile(fd, b, 4) != 1) return 1;
          set_word_at(&v, be_get32(b));
          if (v != c.points[i]) differs = 1;
          break;
        default:
          be_put32(b, word_at(&c.points[i]));
          if (ZTOS_WriteFile(fd, b, 4) != 1) {
            curve_write_failed = true;
            storage_report(6, "Error in WriteEETable(Adapt REAL value)", "Error in WriteEETable(CAL_CUR)");
          }
      }
    }
  }
  return differs;
}

std::int32_t CheckTarnWickVars() {
  for (int k = 0; k < kNumIds; ++k)
    if (std::strncmp(ids[k], old_ids[k], EE_ID_LEN) != 0) return 1;
  return 0;
}

std::int32_t CheckCurves() {
  const std::string name = ee_file_name();
  const std::int32_t fd = ZTOS_OpenFileRead(name.c_str());
  if (fd == 0) {
    report_print(3, "Initializing EE: No existing save-file: %s\n", "Initializing EE: No existing save-file: ", name);
    clear_moedate();
    return -1;
  }
  if (ReadValidateEEFileHeading(fd) == 0) {
    ZTOS_CloseFile(fd);
    report_print(3, "Initializing EE: Creating new save-file: %s\n", "Initializing EE: Creating new save-file: ",
                 name);
    clear_moedate();
    return -1;
  }
  std::int32_t differs = 1;
  if (skip_bytes(fd, values_length() + kPwdBytes + kIdBytes)) differs = UpdatePersistantCurves(3, fd);
  ZTOS_CloseFile(fd);
  return differs;
}

void ReadEETable() {
  const std::string name = ee_file_name();
  clear_moedate();
  std::int32_t fd = ZTOS_OpenFileRead(name.c_str());
  if (fd == 0 && adopt_complete_tmp()) fd = ZTOS_OpenFileRead(name.c_str());
  if (fd == 0) {
    report_print(3, "Initializing EE: No existing save-file: %s\n", "Initializing EE: No existing save-file: ", name);
    return;
  }
  std::uint32_t heading_bytes = 0;
  const std::int32_t heading = read_heading(fd, true, heading_bytes);
  if (heading == 0) {
    ZTOS_CloseFile(fd);
    report_print(3, "Initializing EE: Creating new save-file: %s\n", "Initializing EE: Creating new save-file: ",
                 name);
    return;
  }
  if (heading == 1) {
    ZTOS_CloseFile(fd);
    return;
  }
  // A file of this build with another length, or whose values stand in
  // another layout, cannot be matched to the table: it is kept aside for
  // inspection and the values start from scratch.
  const std::uint32_t size = file_size(fd);
  const std::uint32_t expected = heading_bytes + body_length();
  if (size != expected) {
    ZTOS_CloseFile(fd);
    char reason[96];
    ZTIO_sprintf(reason, sizeof reason, "file length %u, expected %u", size, expected);
    keep_aside(reason);
    return;
  }
  const LayoutCheck layout = check_layout();
  if (layout == LayoutCheck::missing && !guard_in_use()) {
    // Written before layout records existed: the length is all there is to go
    // on. Taken over, and guarded from now on.
    report_print(3, "Initializing EE: save-file without layout record taken over: %s\n",
                 "Initializing EE: save-file without layout record taken over: ", name);
    write_layout_record();
  } else if (layout != LayoutCheck::same) {
    ZTOS_CloseFile(fd);
    keep_aside(layout_reason(layout));
    return;
  }
  // Thousands of values, each its own read: the start-up task gives the CPU
  // up every 64 of them.
  platform::PointEvery64 point;
  for (const EEInitEntry& e : _eeinittab) {
    if (table_end(e)) break;
    if (skipped(e)) continue;
    point();
    unsigned char bytes[256];
    const std::uint32_t n = ee_entry_bytes(e.kind);
    if (ZTOS_ReadFile(fd, bytes, n) != 1) {
      char text[64];
      ZTIO_sprintf(text, sizeof text, "Error in ReadEETable(%s)", kind_names[ee_kind(e.kind)]);
      storage_report(6, text);
      continue;
    }
    decode(e, bytes, e.saved);
  }
  unsigned char pwd[kPwdBytes];
  if (ZTOS_ReadFile(fd, pwd, sizeof pwd) == 1) {
    for (int t = 0; t < NumServTasks; ++t)
      for (int k = 0; k < kNumPwdSets; ++k) {
        const unsigned char* p = pwd + 2 * (t * kNumPwdSets + k);
        pwd_sets[k][t] = be_get16(p);
      }
  }
  for (int k = 0; k < kNumIds; ++k) {
    ZTOS_ReadFile(fd, ids[k], EE_ID_LEN);
    ids[k][EE_ID_LEN - 1] = '\0';
    std::memcpy(old_ids[k], ids[k], EE_ID_LEN);
  }
  UpdatePersistantCurves(1, fd);
  ZTOS_CloseFile(fd);
}

std::int32_t WriteEETable(std::int32_t format, std::int32_t newApplication) {
  const std::string name = ee_file_name();
  const std::string tmp = ee_tmp_name();
  if (ee_file_held) {
    report_print(6, "EE file not saved over: %s could not be kept aside\n", "EE file not saved over: ", name);
    return 0;
  }
  const std::int32_t fd = ZTOS_CreateFileWrite(tmp.c_str());
  if (fd == 0) {
    report_print(6, "Error opening EE FileName %s\n", "Error opening EE FileName ", tmp);
    return 0;
  }
  std::uint32_t values = 0;
  for (const EEInitEntry& e : _eeinittab) {
    if (table_end(e)) break;
    values += ee_entry_bytes(e.kind);
  }
  const std::uint32_t needed = 460u + static_cast<std::uint32_t>(WriteEEFileHeading(fd, format, 1)) + values +
                               4u * static_cast<std::uint32_t>(getCurvesCount());
  if (ZTOS_DriveSpaceAvailable(needed, 0) == 0) {
    storage_send_event(6, "Insufficient memory space for EE date file");
    return abandon(fd, tmp);
  }
  if (WriteEEFileHeading(fd, format, 0) != 0) return abandon(fd, tmp);

  if (format == 2) {
    std::size_t index = 0;
    for (const EEInitEntry& e : _eeinittab) {
      if (table_end(e)) break;
      if (index > 0 && index % 201 == 0) ZTOS_SleepMillisec(10);
      ++index;
      if (skipped(e)) continue;
      unsigned char bytes[256];
      encode(e, ee_kind(e.kind) == EE_MOEDATE ? static_cast<const void*>(_uvMOEDATE) : e.live, bytes);
      if (ZTOS_WriteFile(fd, bytes, ee_entry_bytes(e.kind)) != 1) {
        char text[64];
        ZTIO_sprintf(text, sizeof text, "Error in WriteEETable(%s)", kind_names[ee_kind(e.kind)]);
        storage_report(6, text);
        return abandon(fd, tmp);
      }
    }

    bool info_ok = true;
    const EEDefaultPasswords defaults = ee_default_passwords();
    for (int t = 0; t < NumServTasks && info_ok; ++t) {
      unsigned char pwd[2 * kNumPwdSets];
      for (int k = 0; k < kNumPwdSets; ++k) {
        if (newApplication) pwd_sets[k][t] = defaults[static_cast<std::size_t>(k)];
        be_put16(pwd + 2 * k, pwd_sets[k][t]);
      }
      info_ok = ZTOS_WriteFile(fd, pwd, sizeof pwd) == 1;
    }
    for (int k = 0; k < kNumIds; ++k) {
      char field[EE_ID_LEN] = {};
      if (newApplication) {
        std::strncpy(field, default_ids[k], EE_ID_LEN - 1);
      } else {
        std::memcpy(field, ids[k], EE_ID_LEN);
      }
      if (info_ok) info_ok = ZTOS_WriteFile(fd, field, EE_ID_LEN) == 1;
      if (newApplication) std::memcpy(ids[k], field, EE_ID_LEN);
      std::memcpy(old_ids[k], ids[k], EE_ID_LEN);
    }
    curve_write_failed = false;
    UpdatePersistantCurves(newApplication ? 2 : 0, fd);
    if (!info_ok) {
      storage_report(6, "Error in WriteEETable(system information)");
      return abandon(fd, tmp);
    }
    if (curve_write_failed) return abandon(fd, tmp);
  }

  if (ZTOS_CloseFile(fd) != 1) {
    report_print(6, "Error closing EE file %s\n", "Error closing EE file ", tmp);
    return abandon(0, tmp);
  }
  if (ZTOS_SyncFile(tmp.c_str()) != 1) {
    report_print(6, "Error syncing EE file %s\n", "Error syncing EE file ", tmp);
    return abandon(0, tmp);
  }
  // The layout record goes first: a save cut off between the two renames
  // leaves the old save file, of the same layout, or none and a complete
  // temporary file that the next start takes over.
  if (format == 2 && write_layout_record() != 1) return abandon(0, tmp);
  using SyncActive = int (*)();
  if (void* sym = ZTOS_FindSymbol("is_directory_sync_ee_file_active")) {
    while (reinterpret_cast<SyncActive>(sym)() != 0) ZTOS_SleepMillisec(1);
  }
  if (ee_save_stop_hook && ee_save_stop_hook()) return 0;
  // The rename replaces the old file in one step; deleting it first would leave
  // no file at all if the controller stopped in between.
  if (ZTOS_RenameFile(tmp.c_str(), name.c_str()) != 1) {
    report_print(6, "Error renaming EE file %s\n", "Error renaming EE file ", tmp);
    return abandon(0, tmp);
  }
  if (ZTOS_SyncDirectory(nullptr) != 1) {
    report_print(6, "Error syncing EE directory for %s\n", "Error syncing EE directory for ", name);
    return 0;
  }
  return 1;
}

void init_eeram() {
  build_eeinittab();
  platform::preempt_point();
  ee_save_sem = ZTOS_CreateSemaphore("EE_SAVE", 1, 1);
  ee_write_pending = false;
  ee_file_held = false;
  // The level passwords and the identification texts start as at power-up
  // (zero, empty): a start that loads no file and cannot write the defaults
  // keeps none of the previous run's, and its next save writes none of them.
  for (std::uint16_t* set : pwd_sets) std::memset(set, 0, sizeof(std::uint16_t) * NumServTasks);
  for (int k = 0; k < kNumIds; ++k) {
    std::memset(ids[k], 0, TEXT_LEN);
    std::memset(old_ids[k], 0, EE_ID_LEN);
  }
  ReadEETable();
  const bool this_build = std::strncmp(_eeMOEDATE, _uvMOEDATE, EE_DATE_LEN) == 0;
  platform::PointEvery64 point;
  for (const EEInitEntry& e : _eeinittab) {
    if (table_end(e)) break;
    point();
    put_live(e, !this_build);
  }
  if (!this_build) ee_write_pending = WriteEETable(2, 1) != 1;
  if (storage_port.set_service_pwds) storage_port.set_service_pwds();
}

std::int32_t update_ee() {
  const std::int32_t sem = save_sem();
  if (sem == 0 || ZTOS_WaitSemaphore(sem, -1) != 0) return 0;
  SYS_INFO_EE_BUSY = 1;
  bool changed = false;
  int counter = 0;
  for (const EEInitEntry& e : _eeinittab) {
    if (table_end(e)) break;
    if (++counter > 201) {
      ZTOS_SleepMillisec(10);
      counter = 0;
    }
    if (take_change(e)) changed = true;
  }
  if (CheckTarnWickVars()) changed = true;
  const bool curves = CheckCurves() != 0;
  if (changed || curves || ee_write_pending) ee_write_pending = WriteEETable(2, 0) != 1;
  const std::int32_t result = ee_write_pending ? 0 : 1;
  ZTOS_SleepMillisec(200);
  SYS_INFO_EE_BUSY = 0;
  ZTOS_SignalSemaphore(sem);
  return result;
}

std::int32_t PgmEEVal(char* destination, const char* source, std::int32_t length) {
  if (!destination || !source || length <= 0) return 0;
  std::int32_t i = 0;
  for (; i < length - 1 && source[i]; ++i) destination[i] = source[i];
  destination[i] = '\0';
  return 0;
}
