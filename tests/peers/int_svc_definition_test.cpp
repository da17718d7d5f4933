// The full controller's interface definition as the service tool downloads it:
// a sound gzip member holding well-formed XML, the five latched lists as
// EventStatus elements (their entries and three commands, each event with its
// four Constants), the texts of the build as Constants beside the application
// identifier; and the five lists answer the tool's array reads through the
// latch hooks the loader binds.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "support/command.h"
#include "support/controller_process.h"

namespace {

using test_support::python;
using test_support::run;

std::string trimmed(std::string s) {
  while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
  return s;
}

struct Folder {
  std::string dir;
  Folder() {
    char tmpl[] = "/tmp/int_svc_definition_XXXXXX";
    if (mkdtemp(tmpl)) dir = tmpl;
  }
  ~Folder() {
    if (!dir.empty()) std::filesystem::remove_all(dir);
  }
};

TEST(IntSvcDefinition, LatchedListsAndBuildTextsOfTheFullApplication) {
  Folder tmp;
  ASSERT_FALSE(tmp.dir.empty());
  const int offset = test_support::free_port_offset();
  const std::string port = std::to_string(666 + offset);
  test_support::Controller c({"--root", tmp.dir + "/run", "--port-offset", std::to_string(offset)});
  ASSERT_TRUE(c.wait_for("state 9: Application is running")) << c.output();

  const std::string blob = tmp.dir + "/sid.gz", xml = tmp.dir + "/sid.xml";
  std::string out;
  ASSERT_EQ(run(python() + " " TC_SOURCE_DIR "/tests/service/peer_client.py " + port + " sid out=" + blob, &out), 0)
      << out;
  ASSERT_EQ(run("gzip -t " + blob, &out), 0) << out;
  ASSERT_EQ(run("gzip -dc " + blob + " > " + xml, &out), 0) << out;
  ASSERT_EQ(run("xmllint --noout " + xml, &out), 0) << out;
  const auto xpath = [&](const std::string& expression) {
    std::string result;
    run("xmllint --xpath '" + expression + "' " + xml, &result);
    return trimmed(result);
  };

  // Five latched lists, handles 0xC0C08001 ... 0xC0C08005, each with a change
  // counter of the dictionary.
  EXPECT_EQ(xpath("count(//EventStatus)"), "5");
  std::set<std::string> handles;
  for (int k = 1; k <= 5; ++k) {
    const std::string es = "(//EventStatus)[" + std::to_string(k) + "]";
    handles.insert(xpath("string(" + es + "/CommunicationProperties/Tarnwick/@Handle)"));
    EXPECT_NE(xpath("string(" + es + "/StateCommunicationProperties/Tarnwick/@Handle)"), "0") << es;
    EXPECT_EQ(xpath("count(" + es + "/Attribute)"), "4") << es;
    // Entries 1 ... N, then the three commands N+1 ... N+3; four Constants each.
    const int events = std::atoi(xpath("count(" + es + "/Event)").c_str());
    EXPECT_GT(events, 3) << es;
    EXPECT_EQ(xpath("count(" + es + "/Event/Constant)"), std::to_string(4 * events)) << es;
    EXPECT_EQ(xpath("string(" + es + "/Event[" + std::to_string(events - 2) + "]/Constant[@Name=\"Text\"]/Value)"),
              "Reset command activated")
        << es;
    EXPECT_EQ(xpath("string(" + es + "/Event[" + std::to_string(events) + "]/@Identifier)"), std::to_string(events))
        << es;
    EXPECT_EQ(xpath("count(" + es + "/Event[Constant[@Name=\"Severity\"]/Value=\"500\"])"),
              std::to_string(events - 3))
        << es;
  }
  EXPECT_EQ(handles, (std::set<std::string>{"3233841153", "3233841154", "3233841155", "3233841156", "3233841157"}));

  // The texts of the build and the system date stand as Constants beside the
  // application identifier.
  EXPECT_EQ(xpath("count(//Namespace/Constant)"), "6");
  EXPECT_EQ(xpath("count(//Namespace[DataItem[contains(@Name,\"APP_ID\")]]/Constant)"), "6");
  EXPECT_EQ(xpath("string(//Namespace/Constant[@Name=\"TARNWICK.SYSTEM_DATE\"]/Value)"), "2016/7/28");
  EXPECT_EQ(xpath("string(//Namespace/Constant[@Name=\"Application name\"]/Value)"), "7300-2210_f");
  EXPECT_EQ(xpath("string(//Namespace/Constant[@Name=\"Product name\"]/Value)"), "Quillane");
  EXPECT_EQ(xpath("string(//Namespace/Constant[@Name=\"Runtime version\"]/Value)"), "Tarnwick Classic v2.05");

  // Every list answers the tool's array read; one item beyond the end is
  // answered as out of range.
  for (int list = 1; list <= 5; ++list) {
    ASSERT_EQ(run(python() + " " TC_SOURCE_DIR "/tests/peers/seq2_lists.py " + port + " " + std::to_string(list), &out),
              0)
        << out;
    EXPECT_NE(out.find("size "), std::string::npos) << list << ": " << out;
    EXPECT_NE(out.find("beyond 2"), std::string::npos) << list << ": " << out;
  }
}

}  // namespace
