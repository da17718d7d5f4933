// The platform's account function behind the service login: the key
// derivation against published check values, the account file, and the
// answers of the function.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "host/accounts.h"
#include "host/platform_services.h"
#include "platform/ztosfind.h"

namespace {

std::string hex(const std::string& bytes) {
  std::string out;
  char buf[3];
  for (unsigned char c : bytes) {
    std::snprintf(buf, sizeof buf, "%02x", c);
    out += buf;
  }
  return out;
}

// A temporary account file; removed with the object.
struct AccountFile {
  std::string path;
  explicit AccountFile(const std::string& text) {
    char name[] = "/tmp/accountsXXXXXX";
    const int fd = mkstemp(name);
    close(fd);
    path = name;
    std::ofstream(path) << text;
  }
  ~AccountFile() { std::remove(path.c_str()); }
};

std::string account_line(const std::string& user, int level, const std::string& password, const std::string& salt,
                         std::uint32_t iterations) {
  return user + ":" + std::to_string(level) + ":" + std::to_string(iterations) + ":" + hex(salt) + ":" +
         hex(host::pbkdf2_sha256(password, salt, iterations, 32)) + "\n";
}

class AccountsTest : public ::testing::Test {
 protected:
  void SetUp() override { host::reset_all(); }
  void TearDown() override {
    host::accounts_clear();
    host::reset_all();
  }
};

}  // namespace

TEST(KeyDerivation, MatchesPublishedCheckValues) {
  EXPECT_EQ(hex(host::sha256("")), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(hex(host::sha256("abc")), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_EQ(hex(host::sha256("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq")),
            "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1")
      << "two blocks";
  // PBKDF2-HMAC-SHA-256 check values of RFC 7914, section 11.
  EXPECT_EQ(hex(host::pbkdf2_sha256("passwd", "salt", 1, 64)),
            "55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc"
            "49ca9cccf179b645991664b39d77ef317c71b845b1e30bd509112041d3a19783");
  EXPECT_EQ(hex(host::pbkdf2_sha256("password", "salt", 4096, 32)),
            "c5e478d59288c841aa530db6845c4c8d962893a001ce4e11a4963873aa98134a");
}

TEST_F(AccountsTest, NoAccountFileNoAccountFunction) {
  EXPECT_EQ(ZTOS_FindSymbol("ZTPMGetAccountLevel"), nullptr);
}

TEST_F(AccountsTest, LoginChecksThePasswordAgainstTheSaltedKey) {
  const AccountFile file("# service accounts\n\n" + account_line("eng", 11, "turbine", "s1", 1000) +
                         account_line("op", 3, "valve", "s2", 1000));
  std::string error;
  ASSERT_TRUE(host::accounts_load(file.path, &error)) << error;
  ASSERT_NE(ZTOS_FindSymbol("ZTPMGetAccountLevel"), nullptr);
  std::int32_t level = 0;
  EXPECT_STREQ(ZTPMGetAccountLevel("eng", "turbine", &level), "0");
  EXPECT_EQ(level, 11);
  EXPECT_STREQ(ZTPMGetAccountLevel("op", "valve", &level), "0");
  EXPECT_EQ(level, 3);
  level = 0;
  EXPECT_STREQ(ZTPMGetAccountLevel("eng", "valve", &level), "7");
  EXPECT_STREQ(ZTPMGetAccountLevel("eng", "", &level), "7");
  EXPECT_STREQ(ZTPMGetAccountLevel("nobody", "turbine", &level), "8");
  EXPECT_EQ(level, 0) << "a refused login grants nothing";
  std::ifstream in(file.path);
  const std::string stored((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(stored.find("turbine"), std::string::npos) << "the file holds no password";
}

TEST_F(AccountsTest, BadAccountFilesLoadNothing) {
  const std::string good = account_line("eng", 11, "turbine", "s1", 10);
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"four fields", "eng:11:10:7331\n"},
      {"level above 255", "eng:256:10:7331:" + std::string(64, 'a') + "\n"},
      {"no iterations", "eng:1:0:7331:" + std::string(64, 'a') + "\n"},
      {"key not hexadecimal", "eng:1:10:7331:" + std::string(64, 'z') + "\n"},
      {"short key", "eng:1:10:7331:abcd\n"},
      {"empty user", ":1:10:7331:" + std::string(64, 'a') + "\n"},
  };
  for (const auto& c : cases) {
    const AccountFile file(good + c.text);
    std::string error;
    EXPECT_FALSE(host::accounts_load(file.path, &error)) << c.what;
    EXPECT_NE(error.find("line 2"), std::string::npos) << c.what << ": " << error;
    EXPECT_EQ(ZTOS_FindSymbol("ZTPMGetAccountLevel"), nullptr) << c.what;
  }
  std::string error;
  EXPECT_FALSE(host::accounts_load("/nonexistent/accounts", &error));
  EXPECT_NE(error.find("cannot read"), std::string::npos);
}
