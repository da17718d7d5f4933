#!/bin/sh
# The run command: installs what the build needs (only what is missing), builds
# the controller and starts it. The loader program loads the module, starts it,
# and stops it on Ctrl-C. Extra arguments go to the loader; its root folder is
# ./run in the repository (the loader's default, from here) unless --root names
# another.
set -eu
cd "$(dirname "$0")/.."

# The controller listens on ports 666 and 502, which a host lets an ordinary
# user bind only from ip_unprivileged_port_start up (1024 as most hosts ship):
# such a user who gives no port offset would have the loader refuse the start,
# after minutes of building. Said now, before the build.
if [ "$(id -u)" != 0 ]; then
  offset=no
  for arg in "$@"; do
    case "$arg" in
      --port-offset | --port-offset=* | --help) offset=yes ;;
    esac
  done
  lowest=$(cat /proc/sys/net/ipv4/ip_unprivileged_port_start 2>/dev/null || echo 1024)
  if [ "$offset" = no ] && [ "$lowest" -gt 502 ]; then
    echo "run_controller.sh: this user may not bind the controller's ports 666 and 502 (this host keeps" \
      "ports below $lowest to privileged programs): give a port offset, such as --port-offset 20000" >&2
    exit 2
  fi
fi

./scripts/install_needs.sh build
cmake --preset default >/dev/null
cmake --build --preset default --target controller
exec build/default/loader/controller "$@"
