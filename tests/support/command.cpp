#include "support/command.h"

#include <fstream>
#include <sstream>

namespace test_support {

std::vector<std::string> CommandOutput::lines() const {
  std::vector<std::string> v;
  std::string line;
  for (char c : out) {
    if (c == '\n') {
      v.push_back(line);
      line.clear();
    } else if (c != '\r') {
      line.push_back(c);
    }
  }
  if (!line.empty()) v.push_back(line);
  return v;
}

CommandOutput run_command(const std::string& command) {
  CommandOutput r;
  FILE* f = ::popen(command.c_str(), "r");
  if (!f) return r;
  char buf[512];
  while (std::fgets(buf, sizeof buf, f)) r.out += buf;
  const int st = ::pclose(f);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

int run(const std::string& command, std::string* out) {
  const CommandOutput r = run_command(command + " 2>&1");
  *out = r.out;
  return r.status;
}

std::string python() { return access("/usr/bin/python3", X_OK) == 0 ? "/usr/bin/python3" : "python3"; }

std::string read_file(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace test_support
