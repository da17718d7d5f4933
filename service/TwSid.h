// The service interface definition and the operations that serve it: the two
// names the control resolves itself, the download of the definition, and the
// array table.
//
// The definition is an XML document (UTF-8 with a byte-order mark) that names
// every value of the value dictionary with its handle, type, initial value,
// limits and access levels, further names of values (the interface pins of the
// user blocks, the service items of wired inputs, the application's service
// names) on the handles of the values they stand for, and the enumerations,
// each inside a Namespace. It carries no momentary functions: the application
// defines none that the tool would invoke. It is generated from the linked
// application when the protocol starts and kept as one gzip member; the tool
// downloads the compressed bytes in pieces.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "executive/declare.h"
#include "executive/service_names.h"

#include "service/TwDataTypeIO.h"

inline constexpr std::uint32_t TW_CONTROL_TIME_HANDLE = 0xC9100000u;
inline constexpr std::uint32_t TW_SID_HANDLE = 0xD0100001u;
// Level needed to read the interface definition.
inline constexpr std::uint8_t SECURITY_NONE = 0;

// The gzip member of the definition.
extern const std::uint8_t* SidZipBuffer;
extern std::uint32_t SidZipBufferSize;

// One enumeration of the definition: its name, the text for a value without an
// element, and its elements. A dotted name is its path: it stands in the
// Namespaces a value of that path would stand in, and an integer value names
// it by that path (ServiceInfo::enumeration). A name without a dot is local:
// each Namespace holding a value that names it gets its own copy, and the
// value names that copy by its path; no value naming it, it is left out.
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

// The application's further service names (executive/service_names.h), listed
// in the definition on their pins' handles; none until the application sets them.
void TwSetServiceNames(std::vector<ServiceName> names);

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
// most three levels), each value named by the rest of its dotted path. A
// service item on a wired input that is no value of its own names the input's
// source: the item stands under the input's block, on the source's handle.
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
