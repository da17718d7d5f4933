#include "storage/log_evt.h"

#include <cstring>

#include "platform/console.h"
#include "platform/TIME.h"
#include "platform/ztiodprt.h"
#include "platform/ztosfile.h"
#include "platform/ztosleep.h"
#include "platform/ztosproc.h"
#include "storage/storage_hooks.h"

LogEventSlot* pLatchAEqueue = nullptr;
volatile std::uint32_t LogEventHead = 0;
volatile std::uint32_t LogEventTail = 0;
volatile std::uint32_t LogEventLostEvents = 0;

namespace {

LogEventSlot queue_slots[LOG_EVENT_SLOTS];

std::uint32_t next_slot(std::uint32_t i) { return i + 1 >= LOG_EVENT_SLOTS ? 0 : i + 1; }

// The queue lives as long as the process: withdrawn when it ends or is deleted.
struct QueuePublication {
  QueuePublication() {
    std::int32_t key;
    disableTMR(&key);
    std::memset(queue_slots, 0, sizeof queue_slots);
    LogEventHead = 0;
    LogEventTail = 0;
    pLatchAEqueue = queue_slots;
    restoreTMR(key);
  }
  ~QueuePublication() {
    std::int32_t key;
    disableTMR(&key);
    pLatchAEqueue = nullptr;
    restoreTMR(key);
  }
};

// The line of one event, without its terminating zero; its length.
std::int32_t format_line(const LogEventSlot& slot, char* line) {
  CalendarTime t{};
  tohms(slot.seconds, &t);
  char text[EVENT_TEXT_LEN];
  std::memcpy(text, slot.text, EVENT_TEXT_LEN);
  text[EVENT_TEXT_LEN - 1] = '\0';
  return ZTIO_sprintf(line, ZTIO_PRINT_AREA, "%d-%s-%02d %02d:%02d:%02d.%03d,%s\n", t.year, ToMonthString(t.month),
                      t.day, t.hour, t.minute, t.second, slot.microseconds / 1000, text);
}

// Where the writer goes on after a failed batch: the slots of the batch it
// passes, and the bytes of the next slot's line that are on the disk already,
// at the end of a file of file_size bytes.
struct ResumePoint {
  std::uint32_t passed;
  std::uint32_t bytes;
  std::uint32_t file_size;
};

// After a failed write or close, what reached the disk decides where the next
// batch begins, so that no line is written twice and none is lost: the writer
// passes every line that is on the disk whole (and the null slots between),
// and does not write again the bytes of a line cut short. The batch began at
// start_size bytes, its first line with first_done bytes on the disk before.
// A file that cannot be looked at, or has shrunk, holds nothing of the batch.
ResumePoint resume_after_failure(const char* file, std::uint32_t start_size, std::uint32_t first_done,
                                 const std::uint32_t* lengths, std::uint32_t examined) {
  std::uint32_t size = 0;
  const std::int32_t fd = ZTOS_OpenFileRead(file);
  if (fd == 0) return {};
  ZTOS_GetFileSize(fd, &size);
  ZTOS_CloseFile(fd);
  if (size < start_size) return {};
  std::uint32_t on_disk = size - start_size + first_done;
  std::uint32_t passed = 0;
  while (passed < examined && on_disk >= lengths[passed]) on_disk -= lengths[passed++];
  // With every line whole, the bytes beyond them are the lost-events line's.
  return {passed, passed < examined ? on_disk : 0, size};
}

void report_file(const char* format, const char* file) {
  char text[ZTIO_PRINT_AREA];
  ZTIO_sprintf(text, sizeof text, format, file);
  storage_report(6, text);
}

}  // namespace

const char* ToMonthString(std::uint32_t month) {
  static const char* const names[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  return month >= 1 && month <= 12 ? names[month - 1] : "???";
}

void SendEventlogEntry(const TimerValue* event_time, const char* event_text) {
  std::int32_t key;
  disableTMR(&key);
  const std::uint32_t head = LogEventHead;
  if (pLatchAEqueue == nullptr || next_slot(head) == LogEventTail) {
    LogEventLostEvents = LogEventLostEvents + 1;
    restoreTMR(key);
    return;
  }
  LogEventSlot& slot = pLatchAEqueue[head];
  slot = LogEventSlot{};
  if (event_time && event_text) {
    slot.present = 1;
    slot.seconds = static_cast<std::uint32_t>(event_time->sec);
    slot.microseconds = event_time->usec;
    std::strncpy(slot.text, event_text, EVENT_TEXT_LEN - 1);
  }
  LogEventHead = next_slot(head);
  restoreTMR(key);
}

void LogEventMonitor(std::intptr_t) {
  QueuePublication publication;
  if (storage_wait_app_inited) storage_wait_app_inited();

  // This platform type keeps the logs in the application directory.
  const char* const file = EVENT_LOG_FILE;
  const char* const backup = EVENT_LOG_BACKUP;
  bool error = false;
  ResumePoint resume{};
  for (;;) {
    if (LogEventTail == LogEventHead) {
      ZTOS_SleepMillisec(error ? 2000 : 10);
      continue;
    }
    const std::int32_t fd = ZTOS_OpenLogFileForAppending(file, backup, EVENT_LOG_LIMIT_KIB);
    if (fd == 0) {
      if (!error) {
        error = true;
        report_file("Error opening \"%s\" file!", file);
      }
      ZTOS_SleepMillisec(2000);
      continue;
    }
    std::uint32_t start_size = 0;
    ZTOS_GetFileSize(fd, &start_size);
    // The rest of a line cut short goes only behind its beginning: when the
    // file was moved to the backup or has changed since, the line is written
    // whole.
    if (start_size != resume.file_size) resume.bytes = 0;
    // The lengths of the lines of the batch (0 for a null slot), the one whose
    // write failed included.
    std::uint32_t lengths[EVENT_LOG_BATCH] = {};
    std::uint32_t examined = 0, first_done = 0;
    std::uint32_t tail = LogEventTail;
    bool failed = false;
    while (examined < EVENT_LOG_BATCH && tail != LogEventHead) {
      const LogEventSlot& slot = pLatchAEqueue[tail];
      if (slot.present) {
        char line[ZTIO_PRINT_AREA];
        const auto len = static_cast<std::uint32_t>(format_line(slot, line));
        lengths[examined] = len;
        const std::uint32_t skip = examined == 0 && resume.bytes < len ? resume.bytes : 0;
        if (examined == 0) first_done = skip;
        if (ZTOS_WriteFile(fd, line + skip, len - skip) != 1) {
          ++examined;
          failed = true;
          break;
        }
      }
      ++examined;
      tail = next_slot(tail);
    }
    if (!failed && tail == LogEventHead && LogEventLostEvents != 0) {
      const std::uint32_t lost = LogEventLostEvents;
      char line[ZTIO_PRINT_AREA];
      const std::int32_t len =
          ZTIO_sprintf(line, sizeof line, "%d LATCH_AE events were not captured in \"%s\"\n", lost, file);
      ZTOS_WriteFile(fd, line, static_cast<std::uint32_t>(len));
      std::int32_t key;
      disableTMR(&key);
      LogEventLostEvents = LogEventLostEvents - lost;  // keeps those lost meanwhile
      restoreTMR(key);
    }
    // The close writes out what the file layer held back: a batch is on the
    // disk only when it succeeds too.
    if (ZTOS_CloseFile(fd) != 1) failed = true;
    if (failed) {
      error = true;
      report_file("Error writing to \"%s\" file!", file);
      resume = resume_after_failure(file, start_size, first_done, lengths, examined);
      std::uint32_t passed_tail = LogEventTail;
      for (std::uint32_t k = 0; k < resume.passed; ++k) passed_tail = next_slot(passed_tail);
      LogEventTail = passed_tail;
    } else {
      error = false;
      resume = {};
      LogEventTail = tail;
    }
    ZTOS_SleepMillisec(error ? 2000 : 10);
  }
}

std::int32_t EventMgrSize() { return 0; }
std::int32_t GetNextEventInfo() { return 0; }
std::int32_t NumberOfShelves() { return 0; }
void ResetEventShelfIndex() {}
void ResetDataShelfIndex() {}
std::int32_t GetNextDataInfo(std::int32_t, std::uint16_t* out) {
  if (out) *out = 0;
  return 0;
}
