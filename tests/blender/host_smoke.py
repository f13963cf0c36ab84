"""CLIB inside the host: run by `blender -b --factory-startup --python-exit-code 1 --python
host_smoke.py -- --library libCLIB.so --out DIR`, or by a plain Python for the reference run.

Loads libCLIB.so with the clib package, builds Blender 2.79 data with the chain demo's builder
in this process's memory, runs the exports of every family on it (families.py), then checks
the blocks CLIB attached to that data and releases them as Blender 2.7x would (attached_blocks).
Writes DIR/report.json and one console file per family; any failure raises, so Blender exits
with status 1.

Python 3.5 syntax only.
"""
import argparse
import json
import os
import sys
import time

STARTED = time.time()
HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(os.path.dirname(HERE))
for folder in (os.path.join(SOURCE, "python"), os.path.join(SOURCE, "demo"), HERE):
    sys.path.insert(0, folder)

import host_state  # noqa: E402

HOST_BEFORE = host_state.snapshot()  # before CLIB is loaded

import clib  # noqa: E402
import attached_blocks  # noqa: E402
import families  # noqa: E402


def arguments():
    argv = sys.argv[sys.argv.index("--") + 1:] if "--" in sys.argv else sys.argv[1:]
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--library", required=True, help="path of libCLIB.so")
    parser.add_argument("--out", required=True, help="folder for report.json and the console files")
    return parser.parse_args(argv)


def host():
    try:
        import bpy
    except ImportError:
        return "Python %d.%d (no Blender)" % sys.version_info[:2]
    return "Blender %s, Python %d.%d" % (bpy.app.version_string, sys.version_info[0], sys.version_info[1])


def sanitizer_runtime():
    """Whether AddressSanitizer's runtime is in this process (a sanitizer build preloads it)."""
    try:
        with open("/proc/self/maps") as maps:
            return any("libasan" in line for line in maps)
    except (IOError, OSError):
        return False


def main():
    options = arguments()
    if not os.path.isdir(options.out):
        os.makedirs(options.out)
    report = {"host": host() + (", under AddressSanitizer" if sanitizer_runtime() else ""),
              "malloc": attached_blocks.process_malloc(),
              "host_functions": attached_blocks.host_functions_found(), "families": {}}
    calls = {}
    lib = families.CountedLibrary(clib.load(options.library), calls)
    runs = []
    for name, run in families.FAMILIES:
        family = families.Family(name, lib, options.out)
        try:
            if run is None:
                families.chain(family, options.library)
            else:
                run(family)
        except Exception as error:  # one family's fault is reported with the others'
            family.failures.append("raised %s: %s" % (type(error).__name__, error))
        family.close()
        runs.append(family)

    host_after = host_state.snapshot()
    report["host_handlers"] = host_state.custom_handlers(HOST_BEFORE)
    host_failures = ["the host's %s after CLIB's calls" % change for change in host_state.changes(HOST_BEFORE, host_after)]

    test_blocks = attached_blocks.TestBlocks([w for family in runs for w in family.worlds])
    found = attached_blocks.AttachedBlocks(test_blocks)
    for family in runs:
        for owner, offset, label in family.group_slots:
            found.add_group_slot(owner, offset, label)
    block_count = len(found.blocks)
    block_failures = []
    if report["host_functions"]:
        # CLIB then takes its blocks from the host's allocator, and the host releases them.
        report["blocks_note"] = ("this process offers %s: the blocks are the host allocator's, left to it"
                                 % ", ".join(report["host_functions"]))
        print(report["blocks_note"])
    else:
        block_failures = found.check_headers()
        if not block_failures:  # a block without its header is kept: Blender could not free it either
            block_failures = found.release_as_blender()
    if block_count == 0 and not report["host_functions"]:
        block_failures.append("CLIB attached no blocks: the property path was not exercised")

    for family in runs:
        report["families"][family.name] = {"failures": family.failures, "console": family.console_path}
    report.update({
        "block_failures": block_failures, "blocks": block_count, "exports": sorted(calls),
        "calls": sum(calls.values()), "seconds": time.time() - STARTED,
    })
    with open(os.path.join(options.out, "report.json"), "w") as out:
        json.dump(report, out, indent=1, ensure_ascii=False)
    report["host_failures"] = host_failures
    failures = [(f.name, text) for f in runs for text in f.failures] + [("blocks", t) for t in block_failures]
    failures += [("host", text) for text in host_failures]
    for name, text in failures:
        print("FAILED %s: %s" % (name, text))
    print("signal handlers and C locale left as they were: %s (handlers of the host's own: %s; locale %s)" % (
        "no" if host_failures else "yes", ", ".join(report["host_handlers"]) or "none",
        (HOST_BEFORE["locale"] or b"?").decode("ascii", "replace")))
    print("malloc of this process (CLIB's blocks and the host's alike): %s" % report["malloc"])
    print("%s: %d calls of %d exports, %d attached blocks %s, %.3f s" % (
        report["host"], report["calls"], len(calls), block_count,
        "checked for the length header and released as Blender 2.7x releases them", report["seconds"]))
    if failures:
        raise AssertionError("%d checks failed inside %s" % (len(failures), report["host"]))


main()
