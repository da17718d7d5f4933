#!/bin/sh
# Builds the controller and starts it: the loader program loads the module,
# starts it, and stops it on Ctrl-C. Extra arguments go to the loader.
set -eu
cd "$(dirname "$0")/.."
cmake --preset default >/dev/null
cmake --build --preset default --target controller
exec build/default/loader/controller --root ./run "$@"
