// The interface definition of the service application: its gzip member and XML
// checked by gzip and xmllint, the names it gives against the value
// dictionary, its Namespaces (categories and instance paths, never blocks), its
// enumerations, its download through ReadBytes, the two names the control
// resolves itself, and the array commands over an array table.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "support/command.h"
#include "support/peers.h"
#include "executive/link.h"
#include "mem_session.h"
#include "service/TwDataTypeIO.h"
#include "service/TwSid.h"

namespace {

std::string run(const std::string& command, int* status = nullptr) {
  const test_support::CommandOutput r = test_support::run_command(command + " 2>&1");
  if (status) *status = r.status;
  return r.out;
}

// The blob in a temporary file; removed with the object.
struct BlobFile {
  std::string gz, xml;
  BlobFile() {
    char name[] = "/tmp/sidXXXXXX";
    const int fd = mkstemp(name);
    close(fd);
    xml = name;
    gz = xml + ".gz";
    std::ofstream(gz, std::ios::binary)
        .write(reinterpret_cast<const char*>(SidZipBuffer), static_cast<std::streamsize>(SidZipBufferSize));
    run("gzip -dc " + gz + " > " + xml);
  }
  ~BlobFile() {
    std::remove(gz.c_str());
    std::remove(xml.c_str());
  }
  std::string xpath(const std::string& expression) const {
    std::string out = run("xmllint --xpath '" + expression + "' " + xml);
    if (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
  }
};

// What a tool rebuilds from the definition: the dotted path of every
// Namespace, every DataItem's whole name with its handle, and every
// Enumeration's path (Namespace names, then the element's Name).
struct Outline {
  std::set<std::string> spaces;
  std::multimap<std::string, std::uint32_t> items;
  std::set<std::string> enumerations;
};

Outline outline(const BlobFile& f) {
  std::ifstream in(f.xml, std::ios::binary);
  const std::string xml((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  static const std::regex tag(R"(<(/?)(Namespace|DataItem|Enumeration|Tarnwick)\b([^>]*)>)");
  static const std::regex name(R"(\bName="([^"]*)\")"), handle(R"(\bHandle="([0-9]+)\")");
  Outline o;
  std::vector<std::string> path;
  std::string item;  // the DataItem whose handle comes next
  const auto dotted = [&](const std::string& leaf) {
    std::string s;
    for (const std::string& p : path) s += p + ".";
    return s + leaf;
  };
  for (auto it = std::sregex_iterator(xml.begin(), xml.end(), tag); it != std::sregex_iterator(); ++it) {
    const std::string kind = (*it)[2], attrs = (*it)[3];
    std::smatch m;
    if ((*it)[1] == "/") {
      if (kind == "Namespace") path.pop_back();
    } else if (kind == "Namespace" && std::regex_search(attrs, m, name)) {
      o.spaces.insert(dotted(m[1]));
      path.push_back(m[1]);
    } else if (kind == "DataItem" && std::regex_search(attrs, m, name)) {
      item = dotted(m[1]);
    } else if (kind == "Enumeration" && std::regex_search(attrs, m, name)) {
      o.enumerations.insert(dotted(m[1]));
    } else if (kind == "Tarnwick" && !item.empty() && std::regex_search(attrs, m, handle)) {
      o.items.emplace(item, static_cast<std::uint32_t>(std::stoul(m[1])));
      item.clear();
    }
  }
  return o;
}

Bytes read_bytes(std::uint32_t handle, std::uint32_t offset, std::uint32_t mode) {
  Bytes b{0x2B};
  put32(b, handle);
  put32(b, offset);
  put32(b, mode);
  return b;
}

class SidTest : public MemSession {
 protected:
  void SetUp() override {
    MemSession::SetUp();
    ASSERT_TRUE(TwBuildInterfaceDefinition());
  }
  void TearDown() override {
    ArrayValuesHMI0 = kNoArrays;
    numHMIblocks = 0;
    MemSession::TearDown();
  }
  static const HmiArray* const kNoArrays;
};

const HmiArray* const SidTest::kNoArrays = ArrayValuesHMI0;

}  // namespace

TEST_F(SidTest, TheControlResolvesTheClockAndTheDefinitionOnly) {
  const struct {
    std::string name;
    Bytes reply;
  } cases[] = {
      {"__SID", {0x00, 0xD0, 0x10, 0x00, 0x01, 0x01, 0x02}},
      {"_CONTROL_TIME", {0x00, 0xC9, 0x10, 0x00, 0x00, 0x01, 0x40}},
      {"__sid", {0x01}},
      {"TW.SPEED.IN", {0x01}},
  };
  for (const auto& c : cases) {
    Bytes b{0x20};
    put_text(b, c.name);
    EXPECT_EQ(request(b), c.reply) << c.name;
  }
}

TEST_F(SidTest, ReadBytesServesTheBlob) {
  const std::uint32_t size = SidZipBufferSize;
  Bytes info{0};
  put32(info, size);
  put32(info, 1);
  EXPECT_EQ(request(read_bytes(TW_SID_HANDLE, 0, 0)), info);
  EXPECT_EQ(request(read_bytes(TW_SID_HANDLE, size, 1)), Bytes{2});
  EXPECT_EQ(request(read_bytes(TW_SID_HANDLE, size - 1, 1)), (Bytes{0, SidZipBuffer[size - 1]}));
  EXPECT_EQ(request(read_bytes(TW_CONTROL_TIME_HANDLE, 0, 1)), Bytes{1});

  // Steps of 4092 bytes, as one TCP reply carries them, give the blob back.
  Bytes all;
  int requests = 0;
  for (std::uint32_t offset = 0; offset < size; offset += 4092, ++requests) {
    const Bytes r = request(read_bytes(TW_SID_HANDLE, offset, 1));
    ASSERT_EQ(r.at(0), 0);
    ASSERT_EQ(r.size() - 1, std::min<std::uint32_t>(4092, size - offset));
    all.insert(all.end(), r.begin() + 1, r.end());
  }
  EXPECT_EQ(all, Bytes(SidZipBuffer, SidZipBuffer + size));
  EXPECT_EQ(requests, static_cast<int>((size + 4091) / 4092));
}

TEST_F(SidTest, BlobIsOneGzipMemberThatGzipAndXmllintAccept) {
  REQUIRE_PEER("command -v xmllint", "xmllint", "libxml2-utils");
  ASSERT_GT(SidZipBufferSize, 18u);
  const Bytes header(SidZipBuffer, SidZipBuffer + 10);
  EXPECT_EQ(header, (Bytes{0x1F, 0x8B, 8, 0, 0, 0, 0, 0, 2, 0x0B})) << "deflate, no flags, time 0, OS byte 0x0B";
  const BlobFile f;
  int status = -1;
  EXPECT_EQ(run("gzip -t " + f.gz, &status), "");
  EXPECT_EQ(status, 0);
  const std::string lint = run("xmllint --noout " + f.xml, &status);
  EXPECT_EQ(status, 0) << lint;
  std::ifstream in(f.xml, std::ios::binary);
  char bom[3] = {};
  in.read(bom, 3);
  EXPECT_EQ(std::string(bom, 3), "\xEF\xBB\xBF");
}

TEST_F(SidTest, DefinitionNamesEveryDictionaryValueAndEveryAlias) {
  const BlobFile f;
  const LoadedApp* app = loaded_app();
  ASSERT_NE(app, nullptr);
  const int aliases = static_cast<int>(app->alias_keys.size());
  EXPECT_EQ(aliases, 2);
  EXPECT_EQ(f.xpath("count(//DataItem)"), std::to_string(sizeofHMIValueArray + aliases));
  EXPECT_EQ(f.xpath("count(//DataItem/CommunicationProperties/Tarnwick/@Handle)"),
            std::to_string(sizeofHMIValueArray + aliases));
  EXPECT_EQ(f.xpath("string(/ServiceInterfaceDefinition/@Identifier)"), "7300-2210_f 2022-01-26 14.06.14");
  EXPECT_EQ(f.xpath("string(/ServiceInterfaceDefinition/*[1]/@Type)"), "TarnwickSaveValues");
  EXPECT_EQ(f.xpath("count(//CommandSecurityLevels/Command)"), "9");
  EXPECT_EQ(f.xpath("string(//Command[@Name=\"Shutdown\"]/@Level)"), "11");
  EXPECT_EQ(f.xpath("string(//Command[@Name=\"Save Values\"]/@Level)"), "7");

  // A tunable with its type, initial value, limits and levels.
  const std::string tw = "/ServiceInterfaceDefinition/Namespace[@Name=\"TW\"]";
  const std::string speed = tw + "/DataItem[@Name=\"SPEED.IN\"]";
  EXPECT_EQ(f.xpath("string(" + speed + "/@Access)"), "ReadWrite");
  EXPECT_EQ(f.xpath("count(" + speed + "/Float[@Precision=\"Single\"])"), "1");
  EXPECT_EQ(f.xpath("string(" + speed + "/InitialValue)"), "3000");
  EXPECT_EQ(f.xpath("string(" + speed + "/Maximum)"), "6000");
  const std::string prot = tw + "/DataItem[@Name=\"PROT.IN\"]";
  EXPECT_EQ(f.xpath("string(" + prot + "/Security[@Operation=\"Write\"]/@Level)"), "2");
  EXPECT_EQ(f.xpath("string(" + tw + "/DataItem[@Name=\"MODE.IN\"]/Integer/@Enumeration)"), "TW_ENUMS.MODES");
  EXPECT_EQ(f.xpath("string(" + tw + "/DataItem[@Name=\"LOCK_WRITE.IN\"]/@Access)"), "DeviceOnlyWrite");
  EXPECT_EQ(f.xpath("string(/ServiceInterfaceDefinition/Namespace[@Name=\"_SYS_VARS\"]"
                    "/DataItem[@Name=\"Product Name\"]/String/@MaximumSize)"),
            "39");

  // The handle of a name found in the definition reads that value.
  const std::string handle_text = f.xpath("string(" + speed + "/CommunicationProperties/Tarnwick/@Handle)");
  Bytes read{0x23};
  put32(read, static_cast<std::uint32_t>(std::stoul(handle_text)));
  Bytes want{0};
  put_real(want, 3000.0f);
  EXPECT_EQ(request(read), want);

  // The user block's value under its path, and its interface pin on the same handle.
  const std::string pump = tw + "/Namespace[@Name=\"PUMP\"]";
  const std::string inner =
      f.xpath("string(" + pump + "/DataItem[@Name=\"LEVEL.A_NAME\"]/CommunicationProperties/Tarnwick/@Handle)");
  EXPECT_EQ(inner, std::to_string(handle("_ub1.LEVEL.A_NAME")));
  EXPECT_EQ(f.xpath("string(" + pump + "/DataItem[@Name=\"LEVEL_OUT\"]/CommunicationProperties/Tarnwick/@Handle)"),
            inner);
  // A pin of a block inside an instance of an instance: three Namespaces, then
  // the block and the pin in one Name.
  const std::string valve = pump + "/Namespace[@Name=\"VALVE\"]";
  EXPECT_EQ(f.xpath("string(" + valve + "/DataItem[@Name=\"ALM_SP1.IN\"]/CommunicationProperties/Tarnwick/@Handle)"),
            std::to_string(handle("_ub2.ALM_SP1.IN")));
  EXPECT_EQ(f.xpath("string(" + valve + "/DataItem[@Name=\"ALM_OUT\"]/CommunicationProperties/Tarnwick/@Handle)"),
            std::to_string(handle("_ub2.ALM_SP1.A_NAME")));
}

TEST_F(SidTest, NamespacesAreCategoriesAndInstancePathsAndEveryNameRoundTrips) {
  const BlobFile f;
  const Outline o = outline(f);
  const LoadedApp* app = loaded_app();
  ASSERT_NE(app, nullptr);

  // A value's name as the tool sees it (instance paths for the `_ub<N>`
  // categories) with the handle its dictionary name has.
  std::unordered_map<std::string, std::string> path_of_cat;
  for (const auto& [path, cat] : app->instance_cats) path_of_cat[cat] = path;
  std::multimap<std::string, std::uint32_t> want_items;
  std::set<std::string> want_spaces;
  for (std::size_t k = 1; k + 1 < app->vars.size(); ++k) {
    const std::string& full = app->vars[k].full_name;
    const std::string cat = full.substr(0, full.find('.'));
    const auto inst = path_of_cat.find(cat);
    if (inst == path_of_cat.end()) want_spaces.insert(cat);
    want_items.emplace(inst == path_of_cat.end() ? full : inst->second + full.substr(cat.size()), handle(full));
  }
  for (const auto& [outer, key] : app->alias_keys) want_items.emplace(outer, handle(key));
  for (const auto& [path, cat] : app->instance_cats) want_spaces.insert(path);
  EXPECT_EQ(want_spaces, (std::set<std::string>{"TW", "TW.PUMP", "TW.PUMP.VALVE", "_SYS_VARS"}));

  EXPECT_EQ(o.spaces, want_spaces) << "no Namespace for a block";
  EXPECT_EQ(f.xpath("count(//Namespace)"), std::to_string(want_spaces.size()));
  EXPECT_EQ(f.xpath("count(//Namespace/Namespace/Namespace)"), "1");
  EXPECT_EQ(f.xpath("count(//Namespace/Namespace/Namespace/Namespace)"), "0");
  EXPECT_EQ(o.items, want_items) << "Namespace names and the DataItem Name give the value's whole name";
}

TEST_F(SidTest, EnumerationsAreDefinedWhereTheirPathsLeadAndReferenced) {
  // As the application declares them (SheetDecl::enumeration), published as the link leaves them.
  const std::vector<EnumDecl> declared = {
      {"TW_ENUMS.MODES", {{0, "Off"}, {1, "Manual & test"}, {3, "Auto"}}, "Unknown"},
      {"TW.PUMP.LEVEL_STATES", {{0, "Low"}, {1, "High"}}, "?"}};
  TwSetEnumerations(declared);
  EXPECT_EQ(TwEnumerationCount, 2);
  ASSERT_TRUE(TwBuildInterfaceDefinition());
  TwSetEnumerations({});
  EXPECT_EQ(TwEnumerations, nullptr);
  const BlobFile f;
  int status = -1;
  const std::string lint = run("xmllint --noout " + f.xml, &status);
  EXPECT_EQ(status, 0) << lint;
  const std::string e = "/ServiceInterfaceDefinition/Namespace[@Name=\"TW_ENUMS\"]/Enumeration[@Name=\"MODES\"]";
  EXPECT_EQ(f.xpath("string(" + e + "/@Else)"), "Unknown");
  EXPECT_EQ(f.xpath("count(" + e + "/Element)"), "3");
  EXPECT_EQ(f.xpath("string(" + e + "/Element[@Value=\"1\"]/@Name)"), "Manual & test");
  EXPECT_EQ(f.xpath("count(//Namespace[@Name=\"PUMP\"]/Enumeration[@Name=\"LEVEL_STATES\"]/Element)"), "2");

  // The integer that names an enumeration finds it by its dotted path.
  const Outline o = outline(f);
  EXPECT_EQ(o.enumerations, (std::set<std::string>{"TW_ENUMS.MODES", "TW.PUMP.LEVEL_STATES"}));
  const std::string ref = f.xpath("string(//DataItem[@Name=\"MODE.IN\"]/Integer/@Enumeration)");
  EXPECT_EQ(o.enumerations.count(ref), 1u) << ref;
}

TEST_F(SidTest, ArrayCommandsOnADictionaryHandle) {
  Bytes write{0x27};
  put32(write, handle("TW.SPEED.IN"));
  put16(write, 0);
  EXPECT_EQ(request(write), Bytes{0}) << "no value: nothing refused";
  put_real(write, 1.0f);
  EXPECT_EQ(request(write), Bytes{1});
}

// An increasing real array of three items.
TEST_F(SidTest, ArrayWritesKeepLimitsLevelsAndOrder) {
  static float values[3];
  static const HmiArray table[] = {{0, 3, values, 3, 0, -10.0f, 10.0f}, {-1, -1, nullptr, 0, 0, 0.0f, 0.0f}};
  values[0] = 1.0f, values[1] = 2.0f, values[2] = 3.0f;
  ArrayValuesHMI0 = table;
  numHMIblocks = 1;
  const std::uint32_t array = TwMakeHandle(4, TW_TYPE_FLOAT, 0xA, 1);
  const auto write = [&](std::uint16_t item, std::vector<float> reals) {
    Bytes b{0x27};
    put32(b, array);
    put16(b, item);
    for (float r : reals) put_real(b, r);
    return request(b);
  };
  EXPECT_EQ(write(0, {0.5f}), Bytes{254}) << "write level 3";
  self().access_level = 3;
  const struct {
    const char* what;
    std::uint16_t item;
    float value;
    std::uint8_t status;
  } cases[] = {
      {"above the maximum", 2, 11.0f, 2}, {"not a number", 2, std::nanf(""), 2}, {"not above the previous", 1, 1.0f, 2},
      {"not below the next", 0, 2.0f, 2}, {"past the last item", 3, 4.0f, 1},   {"between its neighbours", 1, 2.5f, 0},
      {"the last item", 2, 9.0f, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(write(c.item, {c.value}), Bytes{c.status}) << c.what;
  EXPECT_EQ(write(0, {0.0f, 1.0f, 0.5f}), Bytes{2}) << "the third value breaks the order";
  EXPECT_EQ(values[1], 1.0f) << "values before the refusal are stored";

  Bytes read{0x24};
  put32(read, array);
  put16(read, 0);
  put16(read, 0);
  Bytes want{0};
  for (float r : {0.0f, 1.0f, 9.0f}) put_real(want, r);
  EXPECT_EQ(request(read), want);

  self().token_state = TW_TOKEN_EXCLUDED;
  EXPECT_EQ(write(2, {8.0f}), Bytes{254}) << "no change right";
}
