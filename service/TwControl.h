// Identification and control operations of the application descriptor: the
// identifier texts, the access code, the I/O lock (shutdown) and the reset of
// the control.
//
// The configuration and control identifiers are the save file's 32-byte texts
// (at most 31 characters); the save binds their addresses at its start, and
// until then the service keeps its own. A new identifier reaches the save file
// at the next save of values.
#pragma once
#include <cstdint>

#include "executive/startup_list.h"  // CdrDate, the coder date of the build

inline constexpr int TW_ID_BYTES = 32;
// Product name, application name and coder date of this build.
inline constexpr char TwProductName[] = "Quillane";
inline constexpr char uvAppName[] = "7300-2210_f";
// The identification texts of the service interface's mode sheet, set by
// every start (a reset's as a power-up's): application (name and coder date),
// product, protocol (the runtime's version) and system.
extern char sys_control_name[40];  // the product name shown there, set by the start
void TwSetIdentificationTexts();

// The control identifier a control has before one is set, and the text that
// asks to drop the one that is set.
inline constexpr char TwDefaultControlId[] = "Dflt Control ID";
inline constexpr char TwDeleteIdentifier[] = "!Delete Identifier";

// Addresses of `ee_ConfigID` and `ee_ControlID` (32 bytes each).
extern char* pee_ConfigID;
extern char* pee_ControlID;
// Working copy of the control identifier.
extern char ram_ControlID[TW_ID_BYTES];

// Access-code table: {level, code} entries ended by level -1 (at most 16).
struct TwSecurityItem {
  std::int32_t level;
  std::int32_t code;
};
extern const TwSecurityItem* locSecurity;

// Descriptor operations. The `out` buffers hold 128 bytes.
std::uint8_t GetProductIdentifier(char* out);
std::uint8_t GetSystemIdentifier(char* out);
std::uint8_t GetApplicationIdentifier(char* out);
std::uint8_t GetConfigIdentifier(char* out);
std::uint8_t GetControlIdentifier(char* out);
// 254 below the level or without the change right; 1 for a text longer than
// 31 characters (nothing changes); else 0.
std::uint8_t SetConfigIdentifier(const char* text);
std::uint8_t SetControlIdentifier(const char* text);
std::uint8_t ValidateSecurityItem(std::uint8_t level, std::uint32_t code);
std::uint8_t ResetAllowed();
std::uint8_t ShutdownAllowed();
std::uint8_t ResetControl();
std::uint8_t ShutdownControl();

// Locks the I/O (nonzero) or reports that unlocking is not possible (0).
void SetIoLock(std::int32_t lock);
void SetIOLock();
// Asks the platform to reset the control (while the I/O is locked and the stop
// permissive is set), one second after the call.
void RestartControl();
// The platform's target name, at most 31 characters.
void GetTargetName(char* out);
