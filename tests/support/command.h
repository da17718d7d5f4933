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
// standard error too. The shell runs in a process group of its own, ended
// (status -1, the reason at the end of the output) as soon as a controller of
// this program that the command addresses has stopped by itself (see
// stop_commands): the command's requests could only wait for their
// time-outs. Asked after that, the command is not run.
CommandOutput run_command(const std::string& command);

// A controller of this program stopped by itself (`owner`, with `why`, the
// console's lines that say so): the commands that address it, naming one of
// its `addresses` (its ports' numbers, its serial line's device) as a word of
// their own, end at once, their output saying why. An empty `why` takes the
// owner's stop back (the controller is gone).
void stop_commands(const void* owner, const std::string& why, const std::vector<std::string>& addresses = {});
// Why `command` must not wait for a controller it addresses; empty when none
// of those has stopped.
std::string commands_stopped(const std::string& command);
// The same for a connection to `port` of this machine.
std::string port_stopped(int port);

// A process group that the test program's end by SIGINT, SIGTERM or SIGHUP
// ends first (the controllers' and the commands': neither is in the test
// program's group, so a terminal's signal does not reach them). Untracked
// before the group's leader is reaped, so that a number the system gives
// again is never signalled.
void track_group(pid_t group);
void untrack_group(pid_t group);

// Runs `command` through the shell with standard error joined to the output:
// the output in `out`, the exit status returned.
int run(const std::string& command, std::string* out);

// The distribution's interpreter runs the peers' scripts; a version manager's
// wrapper in front of it costs seconds per start on a loaded machine.
std::string python();

// The whole content of the file at `path`; empty when it cannot be read.
std::string read_file(const std::string& path);

}  // namespace test_support
