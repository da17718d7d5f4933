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
  std::vector<std::string> lines() const;
};

// Runs `command` through the shell; callers add "2>&1" where they want
// standard error too.
CommandOutput run_command(const std::string& command);

// Runs `command` through the shell with standard error joined to the output:
// the output in `out`, the exit status returned.
int run(const std::string& command, std::string* out);

// The distribution's interpreter runs the peers' scripts; a version manager's
// wrapper in front of it costs seconds per start on a loaded machine.
std::string python();

// The whole content of the file at `path`; empty when it cannot be read.
std::string read_file(const std::string& path);

}  // namespace test_support
