#!/bin/sh
# Installs the Debian packages this project needs that the machine lacks:
#   install_needs.sh build   what building the controller, its tests and benchmarks needs
#   install_needs.sh test    the above and the peer programs the tests run
# Nothing is installed (and no package list fetched) when everything is there;
# apt-get runs through sudo when the caller is not root.
set -eu

build_packages="cmake ninja-build ccache g++ make zlib1g-dev libcrypt-dev libboost-context-dev googletest libgtest-dev libgmock-dev
  libbenchmark-dev"
test_packages="python3 socat gzip libxml2-utils coreutils util-linux procps iproute2 tshark mbpoll whois
  python3-pymodbus python3-serial python3-serial-asyncio clang-16 libclang-rt-16-dev"

case "${1:-}" in
  build) wanted=$build_packages ;;
  test) wanted="$build_packages $test_packages" ;;
  *) echo "usage: $0 build|test" >&2; exit 2 ;;
esac

missing=""
for p in $wanted; do
  if ! dpkg-query -W -f='${db:Status-Abbrev}' "$p" 2>/dev/null | grep -q '^ii'; then
    missing="$missing $p"
  fi
done
[ -z "$missing" ] && exit 0

echo "installing:$missing"
SUDO=""
if [ "$(id -u)" != 0 ]; then
  if ! command -v sudo >/dev/null 2>&1; then
    echo "missing packages:$missing; run this as root (or install sudo) to install them" >&2
    exit 1
  fi
  SUDO=sudo
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
# shellcheck disable=SC2086
$SUDO apt-get install -y -qq --no-install-recommends $missing >/dev/null
