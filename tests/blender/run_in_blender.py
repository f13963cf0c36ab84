"""Runs host_smoke.py inside a real Blender process and, for reference, in this Python.

    run_in_blender.py --library build/dev/libCLIB.so [--blender PATH] [--out DIR]

Both runs must pass their own checks, and CLIB must print inside Blender, byte for byte, what it
prints outside (the property handles some traces print as integers aside). Prints the figures: Blender's
start time, the run's time, the calls, exports and attached blocks checked. Exits 0 on success,
1 on a failure, 77 (skipped) where no Blender can be started.
"""
import argparse
import json
import os
import re
import shutil
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SCRIPT = os.path.join(HERE, "host_smoke.py")
SKIPPED = 77
# The traces that print property handles as integers (their addresses' low 32 bits): the
# numbers after these labels differ from run to run.
ADDRESS_LABELS = ("idpLoc", "idpRot", "idp从开始第几个loc", "idp从开始第几个euler", "idp2=", "lb->first=")
ADDRESS = re.compile(b"(" + b"|".join(re.escape(label.encode("gbk")) for label in ADDRESS_LABELS) + rb")(\s+)-?\d+")


def skip(message):
    print("SKIPPED: " + message)
    sys.exit(SKIPPED)


def find_blender(given):
    for candidate in (given, os.environ.get("CLIB_BLENDER"), shutil.which("blender")):
        if candidate and candidate != "NOTFOUND" and os.access(candidate, os.X_OK):
            return candidate
    skip("no Blender found (give --blender, set CLIB_BLENDER, or install Debian's blender)")


def host_memory_exports(blender):
    """The MEM_* symbols the executable exports, or None without nm."""
    nm = shutil.which("nm")
    if nm is None:
        return None
    listing = subprocess.run([nm, "-D", "--defined-only", blender], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    return sorted(set(line.split()[-1] for line in listing.stdout.decode("utf-8", "replace").splitlines()
                      if line.split() and line.split()[-1].startswith("MEM_")))


def timed(command, environment, limit=240):
    """The finished run and its wall time; a run that outlives limit seconds is stopped and
    counts as failed (status -1)."""
    started = time.time()
    try:
        run = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=environment, timeout=limit)
    except subprocess.TimeoutExpired as expired:
        run = subprocess.CompletedProcess(command, -1, expired.stdout or b"",
                                          (expired.stderr or b"") + b"\nstopped after %d seconds\n" % limit)
    return run, time.time() - started


def blender_command(blender, *arguments):
    return [blender, "-b", "--factory-startup", "--python-exit-code", "1"] + list(arguments)


def masked(data):
    return ADDRESS.sub(rb"\1\2<address>", data)


def first_difference(inside, outside):
    for number, (a, b) in enumerate(zip(inside.split(b"\n"), outside.split(b"\n")), 1):
        if a != b:
            return "line %d: inside %r, outside %r" % (number, a[:160], b[:160])
    return "inside %d lines, outside %d lines" % (inside.count(b"\n"), outside.count(b"\n"))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--library", required=True)
    parser.add_argument("--blender", default=None)
    parser.add_argument("--out", default=os.path.join(os.getcwd(), "in-blender"))
    options = parser.parse_args()
    blender = find_blender(options.blender)
    environment = dict(os.environ, CLIB_CONSOLE_ENCODING="GBK", CLIB_ANSI_ENCODING="GBK")
    environment.pop("CLIB_DEBUG_LOG", None)

    version, _ = timed([blender, "--version"], environment)
    if version.returncode != 0:
        skip("%s cannot be started: %s" % (blender, version.stderr.decode("utf-8", "replace").strip()[-300:]))
    name = version.stdout.decode("utf-8", "replace").splitlines()[0].strip()
    memory = host_memory_exports(blender)
    if memory is None:
        print("nm not found: the host's MEM_* exports are judged inside the process only")
    else:
        print("%s (%s) exports %s (nm -D)" % (name, blender, ", ".join(memory) if memory else "no MEM_* functions"))

    starts = [timed(blender_command(blender, "--python-expr", "pass"), environment)[1] for _ in range(3)]
    starts.sort()
    outside_dir, inside_dir = os.path.join(options.out, "outside"), os.path.join(options.out, "inside")
    tail = ["--library", options.library]
    outside, outside_seconds = timed([sys.executable, SCRIPT, "--out", outside_dir] + tail, environment)
    inside, inside_seconds = timed(blender_command(blender, "--python", SCRIPT, "--", "--out", inside_dir, *tail), environment)

    failures = []
    for label, run in (("outside Blender", outside), ("inside Blender", inside)):
        sys.stdout.write("--- %s, exit status %d\n" % (label, run.returncode))
        sys.stdout.write(run.stdout.decode("utf-8", "replace"))
        sys.stdout.write(run.stderr.decode("utf-8", "replace"))
        if run.returncode != 0:
            failures.append("the run %s failed (exit status %d)" % (label, run.returncode))
    report = {}
    report_path = os.path.join(inside_dir, "report.json")
    if os.path.exists(report_path):
        with open(report_path) as f:
            report = json.load(f)
        for family in report["families"]:
            for stream, suffix in (("console", ".bin"), ("standard error", ".bin.stderr")):
                paths = [os.path.join(folder, "console-%s%s" % (family, suffix)) for folder in (inside_dir, outside_dir)]
                if not all(os.path.exists(path) for path in paths):
                    failures.append("%s: a file of its %s is missing" % (family, stream))
                    continue
                inside_bytes, outside_bytes = [masked(open(path, "rb").read()) for path in paths]
                if inside_bytes != outside_bytes:
                    failures.append("%s: its %s inside Blender differs from outside, %s"
                                    % (family, stream, first_difference(inside_bytes, outside_bytes)))
                else:
                    print("%-14s of %-18s %6d bytes, the same inside Blender as outside"
                          % (stream, family, len(inside_bytes)))
    else:
        failures.append("Blender wrote no report")
        in_progress = sorted((os.path.getmtime(os.path.join(inside_dir, name)), name)
                             for name in os.listdir(inside_dir) if name.endswith(".bin")) if os.path.isdir(inside_dir) else []
        if in_progress:  # the family that was running: the host's crash handler writes into its capture
            name = in_progress[-1][1]
            for path in (name, name + ".stderr"):
                tail = open(os.path.join(inside_dir, path), "rb").read()[-600:]
                print("last bytes of %s: %s" % (path, tail.decode("gbk", "replace")))

    if report:
        print("figures: Blender start %.2f s (fastest of 3; %.2f s slowest); run inside Blender %.2f s (%.3f s in the "
              "script); outside %.2f s; %d calls of %d exports; %d attached blocks checked for the length header "
              "and released as Blender 2.7x releases them"
              % (starts[0], starts[-1], inside_seconds, report["seconds"], outside_seconds, report["calls"],
                 len(report["exports"]), report["blocks"]))
    for failure in failures:
        print("FAILED: " + failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
