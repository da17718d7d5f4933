// The tunables save file "<application name>.ee" in the application directory:
// every saved value, the six level passwords, six identification texts and the
// adaptive curves, big-endian, behind two heading lines naming the format and
// the build. Read once at start (init_eeram); rewritten whole by a save
// (update_ee) whenever a saved value changed, through "<name>.tmp" which is
// synced and then renamed over the old file, so that a complete file is on the
// disk at every moment.
//
// Beside it stands the layout record "<name>.layout": one line naming the
// layout of the saved values (storage/tmp_ee.h) that the save file holds. A
// save writes it, through "<name>.layout.tmp" with the same sync and rename,
// before the save file is replaced. A start loads a save file of this build
// only when its layout record names this layout; otherwise the file is kept
// aside under a name of its own and the initial values go live, since the
// values of another order would be loaded into the wrong places. A save file from before the layout
// records (none beside it, right length) is taken over once: the first layout
// record written also creates "<name>.guard", and from then on a missing
// layout record refuses the file too.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "executive/app_types.h"

inline constexpr char EE_BIN_HEADER[] = "EE Tunables Save File (Binary Format)";
inline constexpr char EE_TXT_HEADER[] = "EE Tunables Save File (Text Format)";
// Buffer of the heading reader; longer lines never match.
inline constexpr int EE_LINE_LEN = 150;

// Level passwords, one of each per service task.
inline constexpr int NumServTasks = 1;
extern std::uint16_t service_pwds[NumServTasks];
extern std::uint16_t debug_pwds[NumServTasks];
extern std::uint16_t config_pwds[NumServTasks];
extern std::uint16_t fault_pwds[NumServTasks];
extern std::uint16_t act_corr_pwds[NumServTasks];
extern std::uint16_t ee_dnld_pwds[NumServTasks];

// Identification texts (at most 31 characters and a zero) and the copies that
// hold what the file holds. The file keeps EE_ID_LEN bytes of each. The live
// texts stand in text cells of the application memory's size, zero past their
// EE_ID_LEN bytes: the information values (_APP_VARS) point at them, and a
// text value is read as a cell of TEXT_LEN bytes.
inline constexpr int EE_ID_LEN = 32;
static_assert(EE_ID_LEN <= TEXT_LEN);
extern char ee_ConfigID[TEXT_LEN], ee_ControlID[TEXT_LEN];
extern char ee_Custom1[TEXT_LEN], ee_Custom2[TEXT_LEN], ee_Custom3[TEXT_LEN], ee_Custom4[TEXT_LEN];
extern char OLDee_ConfigID[EE_ID_LEN], OLDee_ControlID[EE_ID_LEN];
extern char OLDee_Custom1[EE_ID_LEN], OLDee_Custom2[EE_ID_LEN], OLDee_Custom3[EE_ID_LEN], OLDee_Custom4[EE_ID_LEN];

// Adaptive curves kept in the file after the identifiers.
struct AdaptCurve {
  float* points;
  std::int32_t unused_1;
  std::int32_t unused_2;
  std::int32_t num_points;
};
extern std::vector<AdaptCurve> AdaptCurPer;

// Load at start: the file's values become live when the file is this build's;
// otherwise the initial values go live and a new file is written.
void init_eeram();
// Save when a saved value, an identifier or a curve changed, or the file is
// missing or foreign. 1 when the file holds the saved values afterwards, 0 when
// a write failed (the next save then writes again).
std::int32_t update_ee();

void ReadEETable();
// 1 when the new file replaced the old one, else 0. Format 2 is binary;
// newApplication 1 writes and puts in force the default passwords and identifiers.
std::int32_t WriteEETable(std::int32_t format, std::int32_t newApplication);
// measureOnly 1: the length of the two lines; else 0 written, 1 a line failed.
std::int32_t WriteEEFileHeading(std::int32_t fd, std::int32_t format, std::int32_t measureOnly);
// 2 binary heading of this build, 1 text heading of this build, 0 anything else.
std::int32_t ReadValidateEEFileHeading(std::int32_t fd);
// Reads one line into buffer (EE_LINE_LEN bytes): 0 ended by a line feed, 1 by
// the end of the file.
std::int32_t hGetLine(std::int32_t fd, char* buffer);
std::int32_t CheckCurves();
std::int32_t CheckTarnWickVars();
// Modes: 0 and 2 write, 1 reads, 3 compares (1 when a point differs).
std::int32_t UpdatePersistantCurves(std::int32_t mode, std::int32_t fd);
std::int32_t getCurvesCount();
std::int32_t PgmEEVal(char* destination, const char* source, std::int32_t length);

// The save file's name, its temporary name and the names a file that cannot be
// loaded is kept under, "<name>.bad1" to "<name>.bad<kEEKeptFiles>", the first
// free one (its layout record, if any, beside it as "<kept>.layout"); a kept
// file is never written over.
inline constexpr int kEEKeptFiles = 99;
std::string ee_file_name();
std::string ee_tmp_name();
std::string ee_bad_name(int number);
// The layout record and the mark that layout records are in use here.
std::string ee_layout_name();
std::string ee_guard_name();
// Length of a complete save file of this build.
std::uint32_t ee_file_length();

// Test hook: asked once the temporary file is complete and synced; true ends
// the save there, as a power loss would.
extern bool (*ee_save_stop_hook)();
