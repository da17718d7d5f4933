// The application the controller runs: every sheet registered in this program
// (executive/registry.h), linked before the first pass of each start.
#pragma once

namespace loader {

// Makes the executive's link step link every registered sheet. Each link
// writes one state line (sheets, variables, saved values, stubs, warnings,
// errors), the stubs and warnings into files under the root folder
// (link_stubs.txt, link_warnings.txt) and, when the settings ask for it, the
// listing of every pin and of the pass order. A failed link lists its errors
// and stops the start. With the strict setting a stub or an incomplete set of
// task functions is an error.
void bind_application_link();

}  // namespace loader
