// Further names under which the service interface shows a value: a name the
// display and the service tool know in a name space other than that of the
// value's own pin (a display's parameter gathered in an interface sheet's name
// space), standing for the pin it names. The interface definition lists such a
// name on the pin's own handle, beside the pin's own name.
//
// A file of the application registers a table of them, of static storage:
//
//   const ServiceName kNames[] = {{"IFACE_IN_EXT.QT_STEP", "EXT_R_L.GO_STEP_SP.IN_1"}, ...};
//   TC_REGISTER_SERVICE_NAMES(EXT, kNames);
//
// The pins are named as a source names them (SHEET.BLOCK.PIN, or a path below
// a user-block instance); a name whose pin the linked application does not
// hold is left out of the definition.
#pragma once
#include <span>
#include <vector>

#include "executive/declare.h"

struct ServiceName {
  const char* name;  // the whole dotted name the tool sees
  const char* pin;   // the pin it stands for
};

struct ServiceNameRegistration {
  ServiceNameRegistration(std::span<const ServiceName> names, SrcLoc loc = SrcLoc::current());
};

#define TC_REGISTER_SERVICE_NAMES(ID, TABLE) \
  static const ServiceNameRegistration tc_service_names_registration_##ID{TABLE}

// Every registered name, table by table in registration order. Two
// registrations of one name throw std::logic_error naming both places.
std::vector<ServiceName> registered_service_names();
