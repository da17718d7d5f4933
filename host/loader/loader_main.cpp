// The loader program: plays the platform's part on a Linux host. It prepares the
// root folder, loads the module and starts it, and stops it on SIGINT/SIGTERM.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {
volatile std::sig_atomic_t g_stop = 0;
void on_signal(int) { g_stop = 1; }

void usage() {
  std::fprintf(stderr, "usage: controller [--root DIR] [--port-offset N]\n");
}
}  // namespace

int main(int argc, char** argv) {
  std::string root = "./run";
  long port_offset = 0;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--root") && i + 1 < argc) {
      root = argv[++i];
    } else if (!std::strcmp(argv[i], "--port-offset") && i + 1 < argc) {
      port_offset = std::strtol(argv[++i], nullptr, 10);
    } else {
      usage();
      return 2;
    }
  }
  std::signal(SIGINT, on_signal);
  std::signal(SIGTERM, on_signal);
  std::printf("loader: root %s, port offset %ld\n", root.c_str(), port_offset);
  std::printf("loader: empty module (no application executive in this build); waiting for Ctrl-C\n");
  std::fflush(stdout);
  while (!g_stop) pause();
  std::printf("loader: stopped\n");
  return 0;
}
