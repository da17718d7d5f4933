// File layer on a temporary root folder: the write cache as seen from outside,
// its ownership, log roll-over, close-range reports, failed write-outs and the
// confinement of names to the application directory.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "host/console.h"
#include "host/kernel.h"
#include "host/platform_services.h"
#include "host/rootfs.h"
#include "platform/ztosfile.h"

namespace fs = std::filesystem;

namespace {

struct Event {
  std::uint32_t level;
  std::string text;
};
// Global because the event sender is a plain function pointer and carries no context.
std::vector<Event> events;

std::int32_t record_event(std::uint32_t level, const char* text) {
  events.push_back({level, text});
  return 1;
}

class FileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host::reset_all();
    char pattern[] = "/tmp/filetest.XXXXXX";
    // mkdtemp replaces the X characters in place, hence the writable array. A fatal failure in
    // SetUp skips the test body, so no test runs without a root folder of its own.
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root = pattern;
    // Works on a copy of the current configuration, so only the root changes.
    host::PlatformConfig config = host::platform_config();
    config.root = root;
    host::set_platform_config(config);
    events.clear();
    ZTOS_SetAppEventSender(record_event);
  }
  void TearDown() override {
    ZTOS_SetAppEventSender(nullptr);
    std::error_code ec;
    // The overload with an error code does not throw, so a failed clean-up cannot end the test
    // run.
    fs::remove_all(root, ec);
    host::reset_all();
  }

  std::string app_dir() const { return root + "/HD1/Quillane/Applications"; }
  std::string app(const std::string& name) const { return app_dir() + "/" + name; }
  // Size on disk as anyone outside the layer sees it; -1 when absent.
  long long disk_size(const std::string& name) const {
    struct stat st {};
    // -1 keeps a missing file apart from an empty one, which has size 0.
    return stat(app(name).c_str(), &st) == 0 ? static_cast<long long>(st.st_size) : -1;
  }
  std::string contents(const std::string& name) const {
    // A missing file also reads as an empty string, so checks for absence go through disk_size
    // instead.
    std::ifstream in(app(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  void put(const std::string& name, const std::string& bytes) const {
    fs::create_directories(app_dir());
    // Writes past the file layer and its cache. The temporary stream closes at the end of the
    // statement, so the bytes are on disk when the helper returns.
    std::ofstream(app(name), std::ios::binary) << bytes;
  }
  static std::vector<char> bytes(std::size_t n, char fill) { return std::vector<char>(n, fill); }

  std::string root;
};

TEST_F(FileTest, OwnersSmallWritesReachTheDiskAtClose) {
  const std::int32_t fd = ZTOS_CreateFileWrite("values.dat");
  ASSERT_NE(fd, 0);
  EXPECT_TRUE(fs::is_directory(app_dir()));  // made on first use, under the root
  std::string expected;
  for (int i = 0; i < 10; ++i) {
    const std::string piece(100, static_cast<char>('a' + i));
    EXPECT_EQ(ZTOS_WriteFile(fd, piece.data(), static_cast<std::uint32_t>(piece.size())), 1);
    expected += piece;
  }
  // 0 and not -1: the file already exists, but its 1000 bytes are still in the cache.
  EXPECT_EQ(disk_size("values.dat"), 0);
  // Starts at 77 so that the 0 below must have been written by the query.
  std::uint32_t size = 77;
  EXPECT_EQ(ZTOS_GetFileSize(fd, &size), 0);
  EXPECT_EQ(size, 0u);  // the layer's own size query sees the disk too
  EXPECT_EQ(ZTOS_CloseFile(fd), 1);
  EXPECT_EQ(disk_size("values.dat"), 1000);
  EXPECT_EQ(contents("values.dat"), expected);
}

TEST_F(FileTest, CachePassesFromOwnerToOwnerOnlyThroughCloseAndCreate) {
  const std::int32_t first = ZTOS_CreateFileWrite("first.dat");
  // The first file still owns the cache, so this one is created without it and writes directly.
  const std::int32_t second = ZTOS_CreateFileWrite("second.dat");
  ASSERT_NE(first, 0);
  ASSERT_NE(second, 0);
  EXPECT_EQ(ZTOS_WriteFile(first, "12345", 5), 1);
  EXPECT_EQ(ZTOS_WriteFile(second, "abc", 3), 1);
  EXPECT_EQ(disk_size("first.dat"), 0);   // cached
  EXPECT_EQ(disk_size("second.dat"), 3);  // straight to the disk

  EXPECT_EQ(ZTOS_CloseFile(first), 1);
  EXPECT_EQ(disk_size("first.dat"), 5);
  const std::int32_t third = ZTOS_CreateFileWrite("third.dat");
  ASSERT_NE(third, 0);
  EXPECT_EQ(ZTOS_WriteFile(third, "xy", 2), 1);
  // The cache was free between the close and the third create, yet this open file did not inherit
  // it: ownership is taken at creation only.
  EXPECT_EQ(ZTOS_WriteFile(second, "d", 1), 1);
  EXPECT_EQ(disk_size("third.dat"), 0);  // the third file owns the cache now
  EXPECT_EQ(disk_size("second.dat"), 4);
  // A file created for reading and writing never takes the cache.
  EXPECT_EQ(ZTOS_CloseFile(third), 1);
  // The cache is free at this point, so the direct write below comes from the mode of the file,
  // not from another owner.
  const std::int32_t rw = ZTOS_CreateFileRW("rw.dat");
  EXPECT_EQ(ZTOS_WriteFile(rw, "q", 1), 1);
  EXPECT_EQ(disk_size("rw.dat"), 1);
  EXPECT_EQ(ZTOS_CloseFile(rw), 1);
  EXPECT_EQ(ZTOS_CloseFile(second), 1);
  EXPECT_EQ(contents("third.dat"), "xy");
}

TEST_F(FileTest, CacheIsWrittenOutWhenFullAndLargeWritesGoStraightThrough) {
  const std::int32_t fd = ZTOS_CreateFileWrite("big.dat");
  ASSERT_NE(fd, 0);
  // Two halves fill the cache exactly: nothing is written yet.
  const auto a = bytes(65536, 'a');
  EXPECT_EQ(ZTOS_WriteFile(fd, a.data(), 65536), 1);
  EXPECT_EQ(ZTOS_WriteFile(fd, a.data(), 65536), 1);
  EXPECT_EQ(disk_size("big.dat"), 0);
  // One byte more would pass 131,072: the held bytes go out first.
  EXPECT_EQ(ZTOS_WriteFile(fd, "b", 1), 1);
  EXPECT_EQ(disk_size("big.dat"), 131072);
  // 131,071 bytes are still cached (with the held 'b' the cache is full) ...
  const auto c = bytes(131071, 'c');
  EXPECT_EQ(ZTOS_WriteFile(fd, c.data(), 131071), 1);
  EXPECT_EQ(disk_size("big.dat"), 131072);
  // ... a write of the cache's size goes to the disk behind the held bytes.
  const auto d = bytes(131072, 'd');
  EXPECT_EQ(ZTOS_WriteFile(fd, d.data(), 131072), 1);
  // The 131,072 held bytes go out first and the new block follows, 393,216 bytes in all. Writing
  // the block first would put it ahead of older data.
  EXPECT_EQ(disk_size("big.dat"), 131072 + 1 + 131071 + 131072);
  // The file still owns the cache after a direct write; this byte reaches the disk at the latest
  // with the close.
  EXPECT_EQ(ZTOS_WriteFile(fd, "e", 1), 1);
  EXPECT_EQ(ZTOS_CloseFile(fd), 1);
  const std::string all = contents("big.dat");
  EXPECT_EQ(all, std::string(131072, 'a') + "b" + std::string(131071, 'c') +
                     std::string(131072, 'd') + "e");
}

TEST_F(FileTest, LogRollsOverAtExactlyTheLimit) {
  struct Case {
    std::size_t size;
    bool rolls;
  };
  // The limit of 500 passed below counts units of 1024 bytes, so 512,000 is the first size that
  // rolls and 511,999 still appends.
  for (const Case& c : {Case{511999, false}, Case{512000, true}, Case{700000, true}}) {
    SCOPED_TRACE(c.size);
    put("ae_eventlog.csv", std::string(c.size, 'L'));
    put("ae_eventlog.bak", "old backup");
    const std::int32_t fd = ZTOS_OpenLogFileForAppending("ae_eventlog.csv", "ae_eventlog.bak", 500);
    ASSERT_NE(fd, 0);
    EXPECT_EQ(ZTOS_WriteFile(fd, "new", 3), 1);
    EXPECT_EQ(ZTOS_CloseFile(fd), 1);
    if (c.rolls) {
      // The whole old log becomes the backup and replaces the previous one; the new log holds only
      // what was written since.
      EXPECT_EQ(disk_size("ae_eventlog.bak"), static_cast<long long>(c.size));
      EXPECT_EQ(contents("ae_eventlog.csv"), "new");
    } else {
      EXPECT_EQ(contents("ae_eventlog.bak"), "old backup");
      EXPECT_EQ(disk_size("ae_eventlog.csv"), static_cast<long long>(c.size) + 3);
      EXPECT_EQ(contents("ae_eventlog.csv").substr(c.size), "new");
    }
  }
  // A missing log is created.
  ASSERT_EQ(ZTOS_DeleteFile("ae_eventlog.csv"), 1);
  const std::int32_t fd = ZTOS_OpenLogFileForAppending("ae_eventlog.csv", "ae_eventlog.bak", 500);
  ASSERT_NE(fd, 0);
  EXPECT_EQ(ZTOS_CloseFile(fd), 1);
  EXPECT_EQ(disk_size("ae_eventlog.csv"), 0);
}

TEST_F(FileTest, DescriptorsOutsideTheRangeAreReportedNotClosed) {
  // Descriptors 3 to 255 are accepted. 0, 1 and 2 are the standard streams, and 256 is the first
  // one past the end.
  for (const std::int32_t bad : {0, 1, 2, 256, -5}) {
    SCOPED_TRACE(bad);
    events.clear();
    host::console_reset();
    // The answer is 1 although nothing was closed; only the report tells the two cases apart.
    EXPECT_EQ(ZTOS_CloseFile(bad), 1);
    // The call is made outside any task, so the report shows task 0x0 and no name after the dash.
    const std::string text = "ZTOS_CloseFile " + std::to_string(bad) + ".  TaskID 0x0,-\n";
    EXPECT_EQ(host::console_text(), text);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].level, 3u);
    EXPECT_EQ(events[0].text, text);
  }
  // fcntl answers -1 for a closed descriptor, so any other value proves the stream survived.
  for (const int fd : {0, 1, 2}) EXPECT_NE(fcntl(fd, F_GETFD), -1) << fd;  // still open

  events.clear();
  host::console_reset();
  // For a socket, -1 is refused without a report, while 256 is refused with one.
  EXPECT_EQ(ZTOS_CloseSocket(-1), -1);
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(host::console_text(), "");
  EXPECT_EQ(ZTOS_CloseSocket(256), -1);
  EXPECT_EQ(host::console_text(), "ZTOS_CloseSocket 256.  TaskID 0x0,-\n");
  EXPECT_EQ(events.size(), 1u);
  const int sock = socket(AF_INET, SOCK_DGRAM, 0);
  ASSERT_GE(sock, 3);
  EXPECT_EQ(ZTOS_CloseSocket(sock), 0);
  EXPECT_EQ(fcntl(sock, F_GETFD), -1);

  // The report names the calling task.
  events.clear();
  host::console_reset();
  const host::TaskId task = host::task_spawn("tLostFd", 100, 0, 0, [] { ZTOS_CloseFile(1); });
  host::run_until_idle();
  char expected[80];
  std::snprintf(expected, sizeof expected, "ZTOS_CloseFile 1.  TaskID 0x%x,-tLostFd\n",
                static_cast<unsigned>(task));
  EXPECT_EQ(host::console_text(), expected);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].text, expected);
}

// /dev/full takes no byte: every write-out to it fails.
TEST_F(FileTest, WritesToAFullDeviceAreReportedAsFailures) {
  fs::create_directories(app_dir());
  // The link lies inside the application directory, so its name is accepted, and the bytes written
  // through it end up at the device.
  fs::create_symlink("/dev/full", app("full.dat"));

  // Small writes are cached; the failure shows at the close.
  std::int32_t fd = ZTOS_CreateFileWrite("full.dat");
  ASSERT_NE(fd, 0);
  EXPECT_EQ(ZTOS_WriteFile(fd, "abc", 3), 1);
  // The write above was only cached and answered 1, so the close is the first call that can report
  // the failure.
  EXPECT_EQ(ZTOS_CloseFile(fd), 0);

  // A write-out that fails is remembered: the write that caused it, every later
  // write and the close answer failure.
  fd = ZTOS_CreateFileWrite("full.dat");
  ASSERT_NE(fd, 0);
  const auto block = bytes(100000, 'x');
  EXPECT_EQ(ZTOS_WriteFile(fd, block.data(), 100000), 1);
  // 100,000 + 40,000 would pass 131,072, so the held bytes are written out first, and that fails.
  EXPECT_EQ(ZTOS_WriteFile(fd, block.data(), 40000), 0);
  // A single byte would need no write-out; it fails because of the remembered error.
  EXPECT_EQ(ZTOS_WriteFile(fd, "z", 1), 0);
  EXPECT_EQ(ZTOS_CloseFile(fd), 0);

  // A direct write (not the owner) fails at once.
  const std::int32_t owner = ZTOS_CreateFileWrite("owner.dat");
  fd = ZTOS_CreateFileWrite("full.dat");
  ASSERT_NE(fd, 0);
  EXPECT_EQ(ZTOS_WriteFile(fd, "abc", 3), 0);
  // Nothing was cached for this file, so its close has nothing left to fail; the write has already
  // reported the error.
  EXPECT_EQ(ZTOS_CloseFile(fd), 1);
  EXPECT_EQ(ZTOS_CloseFile(owner), 1);

  // The next owner starts with a clean record.
  fd = ZTOS_CreateFileWrite("fresh.dat");
  EXPECT_EQ(ZTOS_WriteFile(fd, "ok", 2), 1);
  EXPECT_EQ(ZTOS_CloseFile(fd), 1);
  EXPECT_EQ(contents("fresh.dat"), "ok");
}

TEST_F(FileTest, NamesCannotLeaveTheApplicationDirectory) {
  put("inside.dat", "keep");
  fs::create_directories(root + "/HD1/Quillane");
  std::ofstream(root + "/HD1/Quillane/outside.dat") << "outside";
  // An absolute path, a parent step at the front, one that climbs out through a subfolder, the
  // bare parent, an empty name and a null pointer.
  for (const char* name : {"/etc/hostname", "../outside.dat", "sub/../../outside.dat", "..", "",
                           static_cast<const char*>(nullptr)}) {
    // The trace message needs a printable text, so the null name is replaced.
    SCOPED_TRACE(name ? name : "(null)");
    EXPECT_EQ(ZTOS_OpenFileRead(name), 0);
    EXPECT_EQ(ZTOS_OpenFileRW(name), 0);
    EXPECT_EQ(ZTOS_CreateFileWrite(name), 0);
    EXPECT_EQ(ZTOS_CreateFileRW(name), 0);
    EXPECT_EQ(ZTOS_OpenLogFileForAppending(name, "x.bak", 500), 0);
    EXPECT_EQ(ZTOS_DeleteFile(name), 0);
    // Rename and copy are tried with the bad name on either side, since both the source and the
    // target have to be confined.
    EXPECT_EQ(ZTOS_RenameFile("inside.dat", name), 0);
    EXPECT_EQ(ZTOS_RenameFile(name, "taken.dat"), 0);
    EXPECT_EQ(ZTOS_CopyFile("inside.dat", name), 0);
    EXPECT_EQ(ZTOS_CopyFile(name, "taken.dat"), 0);
    // Failure is -1 here, where the other calls answer 0.
    EXPECT_EQ(ZTOS_CreateDirectory(name), -1);
  }
  // inside.dat was the source of each refused rename, so finding it intact shows that none of them
  // moved it.
  EXPECT_EQ(contents("inside.dat"), "keep");
  EXPECT_EQ(disk_size("taken.dat"), -1);
  std::ifstream out(root + "/HD1/Quillane/outside.dat");
  std::string text;
  out >> text;
  EXPECT_EQ(text, "outside");
}

TEST_F(FileTest, PathJoin) {
  struct Case {
    const char* dir;
    const char* name;
    std::int32_t result;
    const char* joined;
  };
  const std::string long_name(ZTOS_PATH_MAX - 5, 'n');  // "dir/" + name + zero = PATH_MAX
  // One character more than the longest name that fits, leaving no room for the closing zero.
  const std::string too_long(ZTOS_PATH_MAX - 4, 'n');
  // ".." is refused only as a whole path component: "a/../b" fails, while "a..b/..c" is an
  // ordinary name. A slash is added only where the directory is not empty and does not already end
  // in one.
  const Case cases[] = {
      {"dir", "name", 0, "dir/name"},
      {"dir/", "name", 0, "dir/name"},
      {"", "name", 0, "name"},
      {"dir", "sub/name", 0, "dir/sub/name"},
      {"dir", "a..b/..c", 0, "dir/a..b/..c"},
      {"dir", long_name.c_str(), 0, nullptr},
      {"dir", too_long.c_str(), 1, nullptr},
      {"dir", "/abs", 1, nullptr},
      {"dir", "a/../b", 1, nullptr},
      {"dir", "", 1, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    char out[ZTOS_PATH_MAX];
    EXPECT_EQ(ZTOS_pathCat(c.dir, c.name, out), c.result);
    // A null joined text stands for the longest name when the result is 0, and for a refusal
    // otherwise; after a refusal the buffer is not looked at.
    if (c.joined) {
      EXPECT_STREQ(out, c.joined);
    } else if (c.result == 0) {
      EXPECT_EQ(std::string(out), "dir/" + long_name);
    }
  }
}

TEST_F(FileTest, ReadRenameCopyDeleteAndDirectoriesAnswerTheirResults) {
  const std::int32_t fd = ZTOS_CreateFileRW("data.bin");
  ASSERT_NE(fd, 0);
  EXPECT_EQ(ZTOS_WriteFile(fd, "0123456789", 10), 1);
  // 1 moves to the start of the file, as the read of "0123" shows; 0 further down moves to the
  // end, so the "!" is appended.
  EXPECT_EQ(ZTOS_seek(fd, 1), 0);
  char buf[16] = {};
  EXPECT_EQ(ZTOS_ReadFile(fd, buf, 4), 1);
  EXPECT_EQ(std::string(buf, 4), "0123");
  // A read that cannot deliver the full count answers 0. It still used up the last six bytes, so
  // the next read finds none.
  EXPECT_EQ(ZTOS_ReadFile(fd, buf, 8), 0);  // only 6 left
  EXPECT_EQ(ZTOS_ReadFileBytes(fd, buf, 8), 0);
  EXPECT_EQ(ZTOS_seek(fd, 0), 0);
  EXPECT_EQ(ZTOS_WriteFile(fd, "!", 1), 1);
  std::uint32_t size = 0, date = 0;
  EXPECT_EQ(ZTOS_GetFileSize(fd, &size), 0);
  EXPECT_EQ(size, 11u);
  EXPECT_EQ(ZTOS_GetFileDate(fd, &date), 0);
  struct stat st {};
  ASSERT_EQ(stat(app("data.bin").c_str(), &st), 0);
  EXPECT_EQ(date, static_cast<std::uint32_t>(st.st_mtime));
  EXPECT_EQ(ZTOS_CloseFile(fd), 1);
  size = date = 42;  // a failed status query leaves the words alone
  // The query answers 0 for the closed descriptor just as it does on success, so only the
  // unchanged 42 reveals the failure.
  EXPECT_EQ(ZTOS_GetFileSize(fd, &size), 0);
  EXPECT_EQ(ZTOS_GetFileDate(fd, &date), 0);
  EXPECT_EQ(size, 42u);
  EXPECT_EQ(date, 42u);

  EXPECT_EQ(ZTOS_OpenFileRead("missing.bin"), 0);
  EXPECT_EQ(ZTOS_CopyFile("data.bin", "copy.bin"), 1);
  EXPECT_EQ(contents("copy.bin"), "0123456789!");
  // The contents are checked next, because opening the same file as the target could have emptied
  // it.
  EXPECT_EQ(ZTOS_CopyFile("data.bin", "data.bin"), 0);  // never onto itself
  EXPECT_EQ(contents("data.bin"), "0123456789!");
  EXPECT_EQ(ZTOS_CopyFile("missing.bin", "copy.bin"), 0);
  EXPECT_EQ(contents("copy.bin"), "0123456789!");
  EXPECT_EQ(ZTOS_RenameFile("copy.bin", "moved.bin"), 1);
  EXPECT_EQ(ZTOS_RenameFile("copy.bin", "moved.bin"), 0);
  EXPECT_EQ(contents("moved.bin"), "0123456789!");
  EXPECT_EQ(ZTOS_DeleteFile("moved.bin"), 1);
  EXPECT_EQ(ZTOS_DeleteFile("moved.bin"), 0);

  EXPECT_EQ(ZTOS_CreateDirectory("RamLog"), 0);
  EXPECT_EQ(ZTOS_CreateDirectory("RamLog"), -1);
  const std::int32_t sub = ZTOS_CreateFileWrite("RamLog/trend.csv");
  ASSERT_NE(sub, 0);
  EXPECT_EQ(ZTOS_CloseFile(sub), 1);
  EXPECT_EQ(disk_size("RamLog/trend.csv"), 0);
}

TEST_F(FileTest, AttributeCodes) {
  put("log.dat", "x");
  const std::int32_t fd = ZTOS_OpenFileRW("log.dat");
  ASSERT_NE(fd, 0);
  auto attrib = [&] {
    // Starts at a value that none of the steps expects, so a query that wrote nothing would be
    // noticed.
    std::uint8_t a = 0xEE;
    EXPECT_EQ(host::file_attrib_get(fd, &a), 0);
    return a;
  };
  auto writable = [&] {
    // Looks at the permission bits instead of trying to open the file, since a privileged user
    // could write to it either way.
    return (fs::status(app("log.dat")).permissions() & fs::perms::owner_write) != fs::perms::none;
  };
  struct Step {
    std::int32_t code;
    std::uint8_t attrib_after;
    bool writable_after;
  };
  // The steps build on each other: 1 sets 0x01, 2 makes it 0x03, 32 makes it 0x23, and 44 removes
  // 0x01 and leaves 0x22. Codes are matched whole, so 3 is not taken as 1 and 2 together.
  const Step steps[] = {
      {1, 0x01, false},                                       // read-only: no write permission
      {3, 0x01, false},                                       // not a code: nothing changes
      {2, 0x03, false}, {32, 0x23, false}, {44, 0x22, true},  // read-only cleared, the rest kept
      {44, 0x22, true}, {0, 0x22, true},   {64, 0x22, true},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.code);
    EXPECT_EQ(ZTOS_SetFileAttributes(fd, s.code), 0);
    EXPECT_EQ(attrib(), s.attrib_after);
    EXPECT_EQ(writable(), s.writable_after);
  }
  EXPECT_EQ(ZTOS_CloseFile(fd), 1);
  EXPECT_EQ(ZTOS_SetFileAttributes(fd, 1), -1);  // the status query fails
  EXPECT_EQ(ZTOS_SetFileAttributes(fd, 3), 0);   // an unhandled code asks nothing
}

// Answers 0 when the space is enough, the reverse of ZTOS_DriveSpaceAvailable, which has to turn
// the result round.
int ram_drive_space(std::uint32_t bytes) { return bytes <= 10 ? 0 : 1; }

TEST_F(FileTest, DriveSpaceAndSymbols) {
  host::PlatformConfig config = host::platform_config();
  config.drive_free_bytes = 1000;
  host::set_platform_config(config);
  // Exactly the free amount still fits; one byte more does not.
  EXPECT_EQ(ZTOS_DriveSpaceAvailable(1000, 0), 1);
  EXPECT_EQ(ZTOS_DriveSpaceAvailable(1001, 0), 0);
  EXPECT_EQ(ZTOS_DriveSpaceAvailable(500, 1), 1);  // no RAM drive function: the disk answers
  EXPECT_EQ(ZTOS_FindSymbol("ZTRAMDriveSpaceAvailable"), nullptr);

  host::sym_register("ZTRAMDriveSpaceAvailable", reinterpret_cast<void*>(&ram_drive_space));
  EXPECT_EQ(ZTOS_FindSymbol("ZTRAMDriveSpaceAvailable"), reinterpret_cast<void*>(&ram_drive_space));
  EXPECT_EQ(ZTOS_DriveSpaceAvailable(10, 1), 1);
  // 500 bytes would fit on the disk with its 1000 free, so this 0 can only come from the
  // registered function.
  EXPECT_EQ(ZTOS_DriveSpaceAvailable(500, 1), 0);
  // With the second argument at 0 the disk is asked, even though the RAM drive function is
  // registered.
  EXPECT_EQ(ZTOS_DriveSpaceAvailable(500, 0), 1);
  EXPECT_EQ(ZTOS_FindSymbol(nullptr), nullptr);
}

}  // namespace
