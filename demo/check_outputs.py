"""Reads back what the chain demo wrote and checks it against what its chain implies.

Works from the files alone: the node timeline is worked out here from the chain's node times,
stop times and links, the child's place from the object's location and rotation in the CSV.
"""
import csv
import math
import os
import sys

from chain_demo import CHAIN, CHILD_OFFSET, SECOND_CHAIN_TIME, SHAPE_DRIVER, square_shapes

PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"


def expected_timeline():
    """Start frame and end of motion of every node, as the timing rules give them."""
    chain_start = 1
    second_chain_end = chain_start + SECOND_CHAIN_TIME  # X follows Start2, whose frame is 1
    rows, previous_end, previous_stop = {}, chain_start, 0
    for name, time, stop, end_loc, end_rot in CHAIN:
        start = previous_end - previous_stop if name == "C" else previous_end  # C hangs off B's NO_STOP
        if name == "D":
            start = max(start, second_chain_end)  # D's start_frame is fed by X
        rows[name] = {"start": start, "motion_end": start + time, "loc": end_loc, "rot": end_rot}
        previous_end, previous_stop = start + time + stop, stop
    return rows


def euler_axis_z(x, y, z):
    """Row 2 of the rotation matrix of Euler angles (x, y, z): where the local z axis points."""
    cx, sx, cy, sy, cz, sz = math.cos(x), math.sin(x), math.cos(y), math.sin(y), math.cos(z), math.sin(z)
    return (sy * cx * cz + sx * sz, sy * cx * sz - sx * cz, cy * cx)


def close(got, want, tolerance):
    return all(abs(g - w) <= tolerance + 1e-6 * abs(w) for g, w in zip(got, want))


def check(folder):
    failures = []
    csv_path = os.path.join(folder, "chain.csv")
    if not os.path.isfile(csv_path):
        return ["missing " + csv_path]
    png_path = os.path.join(folder, "chain.png")
    if not os.path.isfile(png_path):
        failures.append("missing " + png_path)
    else:
        with open(png_path, "rb") as png:
            head = png.read(len(PNG_SIGNATURE))
        if head != PNG_SIGNATURE or os.path.getsize(png_path) < 10000:
            failures.append("%s is not a picture of the animation" % png_path)

    with open(csv_path, newline="") as source:
        records = list(csv.DictReader(source))
    vector = lambda row, what: [float(row[what + "_" + axis]) for axis in "xyz"]
    by_key = {(row["mode"], int(row["frame"])): row for row in records}
    timeline = expected_timeline()
    last_frame = max(row["motion_end"] for row in timeline.values())
    for mode in ("ease", "cache"):
        frames = sorted(frame for (m, frame) in by_key if m == mode)
        if frames != list(range(1, last_frame + 1)):
            failures.append("%s mode: frames %s..%s, expected 1..%d" % (mode, frames[:1], frames[-1:], last_frame))

    for name, row in sorted(timeline.items()):
        for mode, tolerance in (("ease", 1e-6), ("cache", 1e-3)):
            record = by_key.get((mode, row["motion_end"]))
            if record is None:
                failures.append("%s mode: no frame %d (end of node %s)" % (mode, row["motion_end"], name))
                continue
            for what, key in (("loc", row["loc"]), ("rot", row["rot"])):
                if not close(vector(record, what), key, tolerance):
                    failures.append("%s mode: node %s at frame %d has %s %s, its key is %s"
                                    % (mode, name, row["motion_end"], what, vector(record, what), list(key)))

    for record in records:
        world, rot, child = vector(record, "world"), vector(record, "rot"), vector(record, "child")
        axis = euler_axis_z(*rot)
        want = [world[j] + CHILD_OFFSET[2] * axis[j] for j in range(3)]
        if not close(child, want, 1e-4):
            failures.append("%s mode, frame %s: child at %s, expected %s" % (record["mode"], record["frame"], child, want))

    flat, tall = square_shapes()
    driver = timeline[SHAPE_DRIVER]
    for frame, shape in ((driver["start"], flat), (driver["motion_end"], tall)):
        record = by_key.get(("ease", frame))
        if record is not None and not close(vector(record, "shape_v0"), shape[0], 1e-5):
            failures.append("frame %d: shape key vertex 0 at %s, expected %s" % (frame, vector(record, "shape_v0"), shape[0]))
    return failures


def main():
    folder = sys.argv[1]
    failures = check(folder)
    for failure in failures:
        print("FAILED: " + failure)
    print("chain demo outputs in %s: %s" % (folder, "as the chain implies" if not failures else "%d failures" % len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
