#!/bin/sh
# The service tool: reads, writes and commands by served name over the
# service protocol, and the walk of the README's first simulated start.
# `scripts/service_tool.sh --help` lists its arguments.
exec python3 "$(dirname "$0")/../tests/peers/first_start.py" "$@"
