// The trend data log's configuration: the data-log memory, the 137 values
// built into the application, the further values named in the configuration
// file "TREND_DLOG.logConfig", and the fifteen value groups (rate group x value
// type) that the samplers walk.
//
// Layout of the data-log memory, from DATA_LOG_M_MEMORY_START:
//   the static records | the dynamic records up to pDynamicCfgEnd | the sample
//   segments (datalog_sample.h) ...
// While a file is read its request records are collected from the middle of
// the block (pToAddCfgStart) upward; the sample segments laid out afterwards
// may cover that area.
//
// The records keep the 128- and 132-byte layout of the data-log memory. Their
// address field is a 32-bit slot number into datalog_value_address, where the
// value's pointer is kept (a pointer does not fit the field on this machine).
#pragma once
#include <cstddef>
#include <cstdint>

#include "executive/app_types.h"

// Rate groups and value types of the value groups.
enum DataLogRate : int { DL_R10 = 0, DL_R20, DL_R40, DL_R80, DL_R160, DL_NUM_RATES };
enum DataLogType : int { DL_REAL = 0, DL_INT, DL_BOOL, DL_NUM_TYPES };
inline constexpr std::int32_t dataLogPeriodMs[DL_NUM_RATES] = {10, 20, 40, 80, 160};

inline constexpr std::uint32_t DATA_LOG_M_MAX_MEMORY = 6291456;    // 6 MiB
inline constexpr std::uint32_t DATA_LOG_M_KEEP_FREE = 5242880;     // 5 MiB left to the system
inline constexpr int DL_NAME_LEN = 61;                             // 60 characters and a zero
inline constexpr int DL_LABEL_MAX = 60;                            // characters of a file label
inline constexpr int DL_LINE_MAX = 255;                            // characters of a file line
inline constexpr int NUM_STATIC_DATALOG_VALUES = 137;

struct LogConfigRecord {
  std::uint32_t address;  // slot in datalog_value_address
  char name[DL_NAME_LEN];
  char label[63];
};
static_assert(sizeof(LogConfigRecord) == 128);

struct LogRequestRecord {
  std::uint32_t address;  // slot in datalog_value_address
  char name[DL_NAME_LEN];
  char label[DL_NAME_LEN];
  std::uint8_t type;  // 'A', 'I' or 'B'
  std::uint32_t rate;  // 7 = 10 ms, 6 = 20 ms, 5 = 40 ms, 4 = 80 ms, 3 = 160 ms
};
static_assert(sizeof(LogRequestRecord) == 132);
static_assert(offsetof(LogRequestRecord, rate) == 128);

// One value group: its static and its dynamic records (null when none).
struct DataLogValueGroup {
  LogConfigRecord* pStatic;
  std::int32_t staticCount;
  LogConfigRecord* pDynamic;
  std::int32_t dynamicCount;
};
// Indexed [rate][type].
extern DataLogValueGroup dataLogGroups[DL_NUM_RATES][DL_NUM_TYPES];

// The value pointers of the records: slots 0 .. maxItemsInConfiguration - 1
// belong to the configuration records (slot n to the n-th record from the
// start of the block), the slots after them to the request records of a load.
// A static value that the name lookup does not resolve is given
// datalog_zero_word, so every slot points at a readable 32-bit word.
extern void** datalog_value_address;
extern const std::int32_t datalog_zero_word;
inline const void* datalog_value(const LogConfigRecord& r) { return datalog_value_address[r.address]; }

// The static list as generated with the application.
struct StaticDataLogRow {
  DataLogRate rate;
  DataLogType type;
  const char* name;
  const char* label;
};
extern const StaticDataLogRow staticDataLogRows[NUM_STATIC_DATALOG_VALUES];

// Memory and reader state (the memory words themselves are the executive's
// DATA_LOG_M_MEMORY_START and DATA_LOG_M_MEMORY_SIZE).
extern std::int32_t maxItemsInConfiguration;
extern std::uint8_t* pDynamicCfgStart;
extern std::uint8_t* pDynamicCfgEnd;
extern std::uint8_t* pToAddCfgStart;
extern std::uint8_t* pToAddCfgEnd;
extern std::uint32_t iLoadedConfigurationDate;
extern std::int32_t cfgErrorReported;
extern std::int32_t errorCount;
extern char szReadBuffer[256];
extern std::int32_t iReadBufferCur;
extern std::int32_t iReadBufferEnd;
extern char szDLMessage[256];

inline constexpr char DATA_LOG_M_CONFIG_FILE[] = "TREND_DLOG.logConfig";
inline constexpr char DATA_LOG_M_FIRST_LINE[] = "QUILLANE DATA_LOG_M Configuration File";
inline constexpr char DATA_LOG_M_STATIC_ONLY[] = "<static configuration only>";

// Codes of the reader's findings.
enum CfgFinding : std::int32_t {
  CFG_LOADED = 0,
  CFG_IMPROPER_LINE = -1,
  CFG_NOT_FOUND = -2,
  CFG_BAD_TYPE = -3,
  CFG_BAD_RATE = -4,
  CFG_BAD_FIRST_LINE = -5,
  CFG_TRUNCATED = -6,
  CFG_DUP_REVISION = -7,
  CFG_DUP_STATIC = -8,
  CFG_DUP_DYNAMIC = -9,
  CFG_OVERFLOW = -10,
};

// Takes the data-log memory and builds the static list (start-up); binds the
// pins of both data logs.
void LoadStaticDATA_LOG_M_Configuration();
// Rewrites the labels of the static records from the static list.
void UpdateStaticDATA_LOG_M_Names();
// Loads the configuration file when it is new or changed; drops the dynamic
// configuration when the file has gone. Always 0.
std::int32_t readDynamicConfiguration();
// Drops the dynamic configuration and resets the reader; 0.
std::int32_t InitConfiguration();
// 1 when count records fit the configuration area, else reports and 0.
std::int32_t verifyItemsFit(std::int32_t count);
// The number of configured values of all groups, static and dynamic.
std::int32_t computeNumVariables();

// The reader's own steps (file = descriptor of the open file).
std::int32_t GetNextFileChar(std::int32_t file);
// Reads one line into buffer (DL_LINE_MAX characters and a zero): 1 when a
// line was read, 0 at the end of the file. A longer line is cut, the rest of
// it skipped, and *too_long set.
std::int32_t ReadLine(std::int32_t file, char* buffer, bool* too_long);
std::int32_t isWhiteSpace(char c);
std::int32_t isCommentLine(const char* line);
std::int32_t ExtractDetailAndTag(const char* line, char* tag, char* detail);
std::int32_t AddValCfgToRequestList(const char* detail, const char* tag, char type, void* address,
                                    const char* rate_group);
std::int32_t AddToConfiguration(const LogRequestRecord* request);
std::int32_t ReportIfDuplicate(const LogConfigRecord* first, const LogConfigRecord* end, const char* name,
                               std::int32_t code);
// Logs one finding (code 0: a load begins) to the platform log.
void ReportCfgFileError(std::int32_t code, const char* text);

// The platform's time text at the start of each logged finding:
// "YYYY/MM/DD hh:mm:ss" of the local clock.
void datalog_time_text(char* out, std::size_t size);
