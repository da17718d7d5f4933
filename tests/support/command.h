// Running a command of the test machine (a peer program, a checking tool) and
// collecting its standard output and exit status.
#pragma once
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

namespace test_support {

struct CommandOutput {
  int status = -1;  // exit status; -1 when it did not start or did not exit
  std::string out;

  // The output split at line ends (a last line without one included).
  std::vector<std::string> lines() const {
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
};

// Runs `command` through the shell; callers add "2>&1" where they want
// standard error too.
inline CommandOutput run_command(const std::string& command) {
  CommandOutput r;
  FILE* f = ::popen(command.c_str(), "r");
  if (!f) return r;
  char buf[512];
  while (std::fgets(buf, sizeof buf, f)) r.out += buf;
  const int st = ::pclose(f);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

// Runs `command` through the shell with standard error joined to the output:
// the output in `out`, the exit status returned.
inline int run(const std::string& command, std::string* out) {
  const CommandOutput r = run_command(command + " 2>&1");
  *out = r.out;
  return r.status;
}

// The distribution's interpreter runs the peers' scripts; a version manager's
// wrapper in front of it costs seconds per start on a loaded machine.
inline std::string python() { return access("/usr/bin/python3", X_OK) == 0 ? "/usr/bin/python3" : "python3"; }

}  // namespace test_support
