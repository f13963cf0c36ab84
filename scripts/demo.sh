#!/usr/bin/env bash
# The chain demo from a fresh clone: installs the Debian packages it needs, builds libCLIB.so and
# clib-blend (not the test suite) into build/demo, runs demo/chain_demo.py and names the files it
# wrote, the picture first.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
root=$(pwd)

scripts/setup.sh demo

echo "== building libCLIB.so and clib-blend into build/demo"
cmake --preset demo
cmake --build --preset demo --parallel "$(nproc)"

# Debian's python3-matplotlib is for the system's Python; another python3 first on PATH may have
# its own matplotlib, or none.
python=
for candidate in python3 /usr/bin/python3; do
  if command -v "$candidate" >/dev/null && MPLBACKEND=Agg "$candidate" -c "import matplotlib.pyplot" 2>/dev/null; then
    python=$candidate
    break
  fi
done
if [ -z "$python" ]; then  # the demo itself says what is missing
  if [ -x /usr/bin/python3 ]; then python=/usr/bin/python3; else python=python3; fi
fi

out="$root/build/demo/chain-demo"
echo "== the chain demo"
PYTHONPATH="$root/python" CLIB_CONSOLE_ENCODING=UTF-8 MPLBACKEND=Agg \
  "$python" demo/chain_demo.py --out "$out" --library "$root/build/demo/libCLIB.so"

for file in chain.png chain.csv console.txt; do
  if [ ! -s "$out/$file" ]; then
    echo "scripts/demo.sh: the chain demo did not write $out/$file" >&2
    exit 1
  fi
done
echo
echo "The chain demo wrote:"
echo "  $out/chain.png    the picture: path, node timeline, location per frame, shape key"
echo "  $out/chain.csv    every frame's location, rotation, world position, child, shape key"
echo "  $out/console.txt  CLIB's own console trace of the calls"
echo "Next, a Blender 2.7x file of your own: $root/build/demo/clib-blend YOUR-FILE.blend"
