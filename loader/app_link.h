// The application the controller runs: every sheet registered in this program
// (executive/registry.h), linked before the first pass of each start.
#pragma once
#include <cstdint>

namespace loader {

// The executive's link step (the application port's `link`): links every
// registered sheet; 0 when linked, -1 when not. Each link
// writes one state line (sheets, variables, saved values, stubs, warnings,
// errors), the stubs and warnings into files under the root folder
// (link_stubs.txt, link_warnings.txt) and, when the settings ask for it, the
// listing of every pin and of the pass order. A failed link lists its errors
// and stops the start. With the strict setting a stub or an incomplete set of
// task functions is an error.
std::int32_t link_registered_sheets();

}  // namespace loader
