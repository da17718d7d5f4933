// The legacy function-code lists in the running controller: a service tool
// picks the numbering and reads the function numbers of analog input 1 and
// discrete input 2, and a plant master (mbpoll) reads the codes the tables
// give for them from input registers 30088 and 30106 of Modbus link 1.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "application/links/mod_io_codes.h"
#include "support/command.h"
#include "support/peers.h"
#include "support/service_reads.h"

namespace {

TEST(Links6Controller, MasterReadsTheCodesOfTheChosenNumbering) {
  REQUIRE_PEER("command -v mbpoll", "mbpoll", "mbpoll");
  REQUIRE_PEER(test_support::python() + " -c 'import pymodbus.client'", "pymodbus", "python3-pymodbus");
  test_support::ServedController s;
  std::string accounts, out;
  ASSERT_TRUE(s.make_accounts(&accounts));
  ASSERT_TRUE(s.start({"--accounts", accounts}));
  ASSERT_EQ(test_support::run(test_support::python() + " " TC_SOURCE_DIR "/tests/peers/links6_codes.py " + s.port() +
                                  " " + std::to_string(502 + s.offset) + " 2>&1",
                              &out),
            0)
      << out;
  // The function numbers the configuration gives, then the codes they have.
  int ai = 0, bi = 0;
  std::istringstream head(out.substr(out.find("functions ")));
  std::string word;
  head >> word >> ai >> bi;
  ASSERT_GE(ai, 1);
  ASSERT_LE(ai, 50);
  ASSERT_GE(bi, 1);
  ASSERT_LE(bi, 100);
  const auto code = [](const auto& table, int f) { return table[static_cast<std::size_t>(f - 1)]; };
  std::ostringstream want;
  want << "login 7\n"
       << "use link 1 0\n"
       << "permitted 1\n"
       << "functions " << ai << " " << bi << "\n";
  const int numbering[] = {2, 3, 1};
  for (int l : numbering) {
    const int a = l == 1 ? ai : code(l == 2 ? mod_io::kAiVoro92 : mod_io::kAiT92e, ai);
    const int b = l == 1 ? bi : code(l == 2 ? mod_io::kBiVoro92 : mod_io::kBiT92e, bi);
    want << "numbering " << l << " written 0 in use " << l << "\n"
         << "register 30088 " << a << " tool " << a << "\n"
         << "register 30106 " << b << " tool " << b << "\n";
  }
  want << "numbering 4 refused True in use 1\n";
  EXPECT_EQ(out, want.str());
  s.controller().stop();
}

}  // namespace
