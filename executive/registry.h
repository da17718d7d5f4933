// The registry of the application's sheets. Each sheet's file registers its
// declaration function under the sheet's name and area:
//
//   TC_SHEET(MPU, "speed") { ... }       // the body declares into `s`, the sheet MPU
//
// or, where a file declares its sheet through a function of its own:
//
//   void declare_MPU(AppDecl& app) { ... }
//   TC_REGISTER_SHEET(MPU, "speed", declare_MPU);
//
// The loader links every registered sheet; tests and benchmarks pick sheets by
// name or area. The lists are sorted by sheet name, so the application's memory
// layout, the order of its saved values and its handles never depend on the
// order of files or of the link.
#pragma once
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "executive/declare.h"

struct SheetEntry {
  const char* name;
  const char* area;
  SheetFn declare;
  Where at;
};

struct SheetRegistration {
  SheetRegistration(const char* name, const char* area, SheetFn declare, SrcLoc loc = SrcLoc::current());
};

#define TC_REGISTER_SHEET(NAME, AREA, FN) \
  static const SheetRegistration tc_sheet_registration_##NAME{#NAME, AREA, FN}

// Declares and registers sheet NAME of AREA; the braces that follow are the
// declaration's body, which sees the sheet as `s` (opened first) and the
// application as `app`.
#define TC_SHEET(NAME, AREA)                                                                         \
  static void tc_sheet_body_##NAME([[maybe_unused]] AppDecl& app, SheetDecl& s);                      \
  TC_REGISTER_SHEET(NAME, AREA, [](AppDecl& app) { tc_sheet_body_##NAME(app, app.sheet(#NAME)); }); \
  static void tc_sheet_body_##NAME([[maybe_unused]] AppDecl& app, SheetDecl& s)

// Every registered sheet, by name. Two registrations of one name throw
// std::logic_error naming both places.
std::vector<SheetEntry> registered_sheets();
// Declaration functions of every registered sheet, by sheet name.
std::vector<SheetFn> all_sheets();
// Those of the sheets named (in name order); an unknown name throws
// std::out_of_range.
std::vector<SheetFn> sheets_named(std::initializer_list<std::string_view> names);
// Those of every sheet of the areas named (in name order).
std::vector<SheetFn> sheets_in_area(std::initializer_list<std::string_view> areas);
// The whole application as declared by the sheets given.
std::unique_ptr<AppDecl> declare_sheets(const std::vector<SheetFn>& sheets);
