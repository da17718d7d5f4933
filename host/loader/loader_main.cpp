// The loader program: plays the platform's part on a Linux host. It prepares the
// root folder, starts the kernel with the real clock, loads the module and starts
// it, and stops everything on SIGINT/SIGTERM.
#include <pthread.h>
#include <sys/stat.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "host/console.h"
#include "host/kernel.h"
#include "host/platform_services.h"

namespace {

void usage() { std::fprintf(stderr, "usage: controller [--root DIR] [--port-offset N]\n"); }

void state_line(const std::string& text) {
  std::printf("%s loader: %s\n", host::time_stamp().c_str(), text.c_str());
  std::fflush(stdout);
}

bool make_dirs(const std::string& path) {
  for (std::size_t pos = 1; pos <= path.size(); ++pos) {
    if (pos < path.size() && path[pos] != '/') continue;
    const std::string part = path.substr(0, pos);
    if (mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::string root = "./run";
  long port_offset = 0;
  for (int i = 1; i < argc; ++i) {
    char* end = nullptr;
    if (!std::strcmp(argv[i], "--root") && i + 1 < argc) {
      root = argv[++i];
    } else if (!std::strcmp(argv[i], "--port-offset") && i + 1 < argc) {
      port_offset = std::strtol(argv[++i], &end, 10);
      if (*end || port_offset < 0 || port_offset > 60000) {
        std::fprintf(stderr, "controller: bad port offset '%s'\n", argv[i]);
        return 2;
      }
    } else {
      usage();
      return 2;
    }
  }
  if (root.empty() || !make_dirs(root)) {
    std::fprintf(stderr, "controller: cannot create root folder '%s': %s\n", root.c_str(),
                 std::strerror(errno));
    return 1;
  }

  // Signals are taken by this thread only (sigwait); every thread started from
  // here on inherits the blocked mask.
  sigset_t stop_signals;
  sigemptyset(&stop_signals);
  sigaddset(&stop_signals, SIGINT);
  sigaddset(&stop_signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);

  host::PlatformConfig config = host::platform_config();
  config.root = root;
  host::set_platform_config(config);
  host::set_echo(true);
  host::set_clock_mode(host::ClockMode::real);
  state_line("root " + root + ", port offset " + std::to_string(port_offset));
  state_line("kernel started, real clock at " + std::to_string(host::clock_rate()) + " ticks/s");
  state_line("empty module (no application executive in this build); stop with Ctrl-C");

  int sig = 0;
  sigwait(&stop_signals, &sig);
  state_line(std::string("stopping on ") + (sig == SIGINT ? "SIGINT" : "SIGTERM"));
  host::kernel_reset();
  state_line("stopped");
  return 0;
}
