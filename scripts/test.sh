#!/usr/bin/env bash
# The Linux test suite as a contributor runs it: installs the Debian packages it needs, then
# configures, builds and runs every test in build/dev (cmake --workflow --preset test).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

scripts/setup.sh suite
cmake --workflow --preset test
