#!/usr/bin/env bash
# The test inside a real Blender process: installs the Debian packages it needs (Blender among
# them), builds libCLIB.so into build/demo, and runs tests/blender/run_in_blender.py, which runs
# the add-on's calls of every family inside `blender -b --factory-startup` and, for reference,
# in this Python, then prints its figures. Where Blender cannot be installed or started it says
# so and ends with status 0: skipped, never failed.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
root=$(pwd)

if ! scripts/setup.sh blender; then
  echo "scripts/blender.sh: not every package could be installed; going on with what is there" >&2
fi

echo "== building libCLIB.so into build/demo"
cmake --preset demo
cmake --build --preset demo --parallel "$(nproc)"

echo "== the test inside Blender"
status=0
python3 tests/blender/run_in_blender.py --library "$root/build/demo/libCLIB.so" \
  --out "$root/build/demo/in-blender" || status=$?
if [ "$status" -eq 77 ]; then
  echo "scripts/blender.sh: skipped (no Blender could be started)"
  exit 0
fi
exit "$status"
