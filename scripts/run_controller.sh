#!/bin/sh
# The run command: installs what the build needs (only what is missing), builds
# the controller and starts it. The loader program loads the module, starts it,
# and stops it on Ctrl-C. Extra arguments go to the loader; its root folder is
# ./run in the repository (the loader's default, from here) unless --root names
# another.
set -eu
cd "$(dirname "$0")/.."
./scripts/install_needs.sh build
cmake --preset default >/dev/null
cmake --build --preset default --target controller
exec build/default/loader/controller "$@"
