// The service interface definition and the operations that serve it: the two
// names the control resolves itself, the download of the definition, and the
// array table.
//
// The definition is an XML document (UTF-8 with a byte-order mark) that names
// every value of the value dictionary with its handle, type, initial value,
// limits and access levels, the interface pins of the user blocks as further
// names of their inner values, and the enumerations. It is generated from the
// linked application when the protocol starts and kept as one gzip member; the
// tool downloads the compressed bytes in pieces.
#pragma once
#include <vector>

#include "executive/declare.h"
#include <cstdint>
#include <string>

#include "service/TwDataTypeIO.h"

inline constexpr std::uint32_t TW_CONTROL_TIME_HANDLE = 0xC9100000u;
inline constexpr std::uint32_t TW_SID_HANDLE = 0xD0100001u;
// Level needed to read the interface definition.
inline constexpr std::uint8_t SECURITY_NONE = 0;

// The gzip member of the definition.
extern const std::uint8_t* SidZipBuffer;
extern std::uint32_t SidZipBufferSize;

// One enumeration of the definition: its dotted path, the text for a value
// without an element, and its elements. It stands in the Namespaces a value of
// that path would stand in, and an integer value names it by the same path
// (ServiceInfo::enumeration).
struct TwEnumElement {
  const char* name;
  std::int32_t value;
};
struct TwEnumeration {
  const char* path;
  const char* else_text;
  const TwEnumElement* elements;
  std::int32_t count;
};
// The application's enumerations (none until the application sets them).
extern const TwEnumeration* TwEnumerations;
extern std::int32_t TwEnumerationCount;
// Publishes the application's declared enumerations (the linked declaration's
// own list, which must outlive the table) as TwEnumerations.
void TwSetEnumerations(const std::vector<EnumDecl>& declared);

// Array table: {read level, write level, values, item count, unordered flag,
// minimum, maximum}, ended by an entry whose levels are -1.
struct HmiArray {
  std::int16_t read_level;
  std::int16_t write_level;
  float* values;
  std::int32_t count;
  std::int32_t unordered;
  float minimum;
  float maximum;
};
extern const HmiArray* ArrayValuesHMI0;
extern std::int32_t numHMIblocks;

// The XML text of the definition of the loaded application: one Namespace per
// category holding values, user-block instance paths as nested Namespaces (at
// most three levels), each value named by the rest of its dotted path.
std::string TwInterfaceDefinitionXml();
// Generates the definition and compresses it into SidZipBuffer; run at the
// protocol's start after the value dictionary is built. False when the
// compression failed (the definition is then not offered).
bool TwBuildInterfaceDefinition();

// Descriptor operations.
std::uint8_t ReadBytes(std::uint32_t handle, const std::uint8_t** data, std::uint32_t* size);
std::uint8_t GetValueHandle(const char* name, std::uint32_t* handle, std::uint8_t* first, std::uint8_t* second);
std::uint8_t WriteArrayItem(std::uint32_t handle, const ValueRecord* value, std::uint32_t item);
// Points the record at the static latched-list item record.
void AssignTWEventDataPointer(ValueRecord* record);
