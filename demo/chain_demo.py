"""A chain animation driven by CLIB, as the add-on drives it inside Blender.

Builds, in this process's memory and laid out as Blender 2.79 holds it, a node tree with the
chain Start -> A -> B -> C -> D of position/rotation nodes (C linked from B's "NO_STOP" output, D's
"start_frame" fed by node X of a second chain), a mesh object with recorded shapes and a child
registered in the parent-child registry. Then it runs what the add-on runs: the timing update,
the count, the curve sampling into the start node's caches, and every frame of the animation
through the position/rotation interpolation (ease mode and cache mode) and the shape-key blend.

Writes chain.csv (every frame's values) and chain.png (keys, sampled path, object and child
positions, the node timeline) into the output folder, and checks what the chain implies: the
object reaches every key at its node's end frame, and the child follows at its offset.
"""
import argparse
import csv
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import blender279 as b  # noqa: E402
from chain_calls import Library  # noqa: E402

START, PSR, OUTPUT_GROUP = "ZOMEK_NodeStart", "ZOMEK_NodePSR", "ZOMEK_NodeOutPutGroup"
EXPONENT = 2
CHILD_OFFSET = (0.0, 0.0, 1.5)

# name, node time, stop time, END_LOC, END_ROT
CHAIN = [
    ("A", 20, 5, (4.0, 0.0, 0.0), (0.0, 0.0, math.pi / 2)),
    ("B", 15, 10, (4.0, 4.0, 1.0), (0.0, 0.0, math.pi)),
    ("C", 25, 0, (-2.0, 5.0, 2.0), (0.0, math.pi / 4, math.pi)),
    ("D", 20, 0, (0.0, 0.0, 0.0), (0.0, 0.0, 2 * math.pi)),
]
SECOND_CHAIN_TIME = 80  # node X of the second chain ends at frame 1 + 80, after C's end
SHAPE_DRIVER = "B"  # the node whose timing blends the mesh from "flat" to "tall"


SQUARE = [(-0.5, -0.5, 0.0), (0.5, -0.5, 0.0), (0.5, 0.5, 0.0), (-0.5, 0.5, 0.0)]


def square_shapes():
    """The two recorded shapes of the mesh: the flat square, and a smaller one lifted and tilted."""
    flat = [list(co) for co in SQUARE]
    tall = [[x * 0.5, y * 0.5, 1.0 + 0.5 * i] for i, (x, y, _) in enumerate(SQUARE)]
    return flat, tall


class Scene(object):
    """The Blender data of the demo, built in memory."""

    def __init__(self):
        w = self.world = b.World()
        self.tree = w.node_tree("Chains")
        self.start = self.start_node("Start", 1, (0, 0, 0), (0, 0, 0))
        self.nodes = {}
        previous, previous_out = self.start, b.find_socket(self.start, "OUTPUT", b.SOCK_OUT)
        for name, time, stop, end_loc, end_rot in CHAIN:
            node = self.psr_node(name, time, stop, end_loc, end_rot)
            through = "NO_STOP" if name == "C" else "OUTPUT"
            out = b.find_socket(previous, through, b.SOCK_OUT)
            w.link(self.tree, previous, out, node, b.find_socket(node, "INPUT"))
            self.nodes[name] = node
            previous = node
        # The second chain: Start2 -> X; X's end holds D back through D's "start_frame".
        start2 = self.start_node("Start2", 1, (0, 0, 0), (0, 0, 0))
        x = self.psr_node("X", SECOND_CHAIN_TIME, 0, (9, 9, 9), (0, 0, 0))
        w.link(self.tree, start2, b.find_socket(start2, "OUTPUT", b.SOCK_OUT), x, b.find_socket(x, "INPUT"))
        d = self.nodes["D"]
        w.link(self.tree, x, b.find_socket(x, "OUTPUT", b.SOCK_OUT), d, b.find_socket(d, "start_frame"))
        self.x = x

        # A mesh object (a unit square) with two key blocks and two recorded shapes, and a child.
        self.mesh = w.mesh("Square", SQUARE, [[0, 1, 2, 3]])
        self.key_blocks = w.shape_keys(self.mesh, ["Basis", "Key 1"])
        self.object = w.object("Mover", b.OB_MESH, self.mesh)
        self.child = w.object("Rider", 0, 0, parent=self.object, loc=CHILD_OFFSET)
        self.flat, self.tall = square_shapes()
        shapes = w.group("MESH", [self.recorded_shape("flat", self.flat), self.recorded_shape("tall", self.tall)])
        w.add_to_group(w.properties_of(self.object, b.ID_PROPERTIES), w.group("SHAPEKEY", [shapes]))
        self.scene, self.context = w.scene([self.object, self.child])

    def node_properties(self, node):
        return self.world.properties_of(node, b.NODE_PROP)

    def start_node(self, name, start_frame, loc, euler):
        w = self.world
        node = w.node(self.tree, START, name)
        w.socket(node, "start_frame", b.SOCK_IN, b.SOCK_INT, 0)
        w.socket(node, "OUTPUT", b.SOCK_OUT)
        props = self.node_properties(node)
        w.add_to_group(props, w.int_property("ip节点时间", start_frame))
        w.add_to_group(props, w.array_property("fvp3传递loc", loc))
        w.add_to_group(props, w.array_property("fvp3传递euler", euler))
        return node

    def psr_node(self, name, time, stop, end_loc, end_rot):
        w = self.world
        node = w.node(self.tree, PSR, name)
        w.socket(node, "INPUT", b.SOCK_IN)
        w.socket(node, "start_frame", b.SOCK_IN, b.SOCK_INT, 0)
        w.socket(node, "END_LOC", b.SOCK_IN, b.SOCK_VECTOR, end_loc)
        w.socket(node, "END_ROT", b.SOCK_IN, b.SOCK_VECTOR, end_rot)
        w.socket(node, "OUTPUT", b.SOCK_OUT)
        w.socket(node, "NO_STOP", b.SOCK_OUT)
        props = self.node_properties(node)
        w.add_to_group(props, w.int_property("ip节点时间", time))
        w.add_to_group(props, w.int_property("ip停止时间", stop))
        return node

    def recorded_shape(self, name, points):
        w = self.world
        return w.collection(name, [w.array_property("", p, b.IDP_DOUBLE) for p in points])

    def size_caches(self, segments, points):
        """What the add-on does between the count and the sampling: collections on the start node,
        one time index per segment and one cached point per frame of the path."""
        w = self.world
        props = self.node_properties(self.start)
        for half in ("loc", "euler"):
            times = [w.group("", [w.int_property("idx", 0)]) for _ in range(segments)]
            curve = [w.group("", [w.array_property("fvp3缓存" + half, (0, 0, 0))]) for _ in range(points)]
            w.add_to_group(props, w.collection("cp缓存时刻索" + half, times))
            w.add_to_group(props, w.collection("cp缓存曲线" + half, curve))

    def cached_point(self, half, index):
        collection = b.group_member(self.node_properties(self.start), "cp缓存曲线" + half)
        element = self.world.collection_element(collection, index)
        return b.array_floats(b.group_member(element, "fvp3缓存" + half))

    def reset_object(self):
        for ob, loc in ((self.object, (0, 0, 0)), (self.child, CHILD_OFFSET)):
            b.write_floats(ob + b.OBJECT_LOC, loc)
            b.write_floats(ob + b.OBJECT_ROT, (0, 0, 0))
            b.write_floats(ob + b.OBJECT_OBMAT, [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0] + list(loc) + [1])


class Timeline(object):
    """Each chain node's timing as the update left it on the node."""

    def __init__(self, scene):
        self.rows = []
        keys_loc = [(0.0, 0.0, 0.0)] + [entry[3] for entry in CHAIN]
        keys_rot = [(0.0, 0.0, 0.0)] + [entry[4] for entry in CHAIN]
        for k, (name, time, stop, _, _) in enumerate(CHAIN):
            node = scene.nodes[name]
            start = b.socket_property_int(b.find_socket(node, "INPUT"), "ip接口开始时刻")
            self.rows.append({
                "name": name, "node": node, "start": start, "time": b.node_int(node, "ip节点时间"),
                "stop": stop, "end": b.node_int(node, "ip实际帧"),
                "loc_index": b.node_int(node, "ip从开始第几个loc"), "rot_index": b.node_int(node, "ip从开始第几个euler"),
                "from_loc": keys_loc[k], "to_loc": keys_loc[k + 1], "from_rot": keys_rot[k], "to_rot": keys_rot[k + 1],
            })
        x = scene.x
        self.second_chain = {"name": "X", "start": b.socket_property_int(b.find_socket(x, "INPUT"), "ip接口开始时刻"),
                             "end": b.node_int(x, "ip实际帧")}
        self.first = self.rows[0]["start"]
        self.last = max(row["end"] for row in self.rows)

    def active(self, frame):
        """The node that moves the object at this frame: the latest to have started."""
        started = [row for row in self.rows if row["start"] <= frame]
        return started[-1] if started else self.rows[0]

    def row(self, name):
        return next(row for row in self.rows if row["name"] == name)


def animate(lib, scene, timeline, cache):
    """Every frame of the chain; one record per frame."""
    records = []
    scene.reset_object()
    shape = timeline.row(SHAPE_DRIVER)
    for frame in range(timeline.first, timeline.last + 1):
        row = timeline.active(frame)
        hold = frame > row["start"] + row["time"]
        for kind, start, end in (("P", row["from_loc"], row["to_loc"]), ("R", row["from_rot"], row["to_rot"])):
            lib.psr(row, scene, frame, hold, cache, start, end, EXPONENT, kind)
        lib.shape_key_blend(scene, frame, shape["time"], shape["start"], EXPONENT)
        obmat = b.read_floats(scene.object + b.OBJECT_OBMAT, 16)
        child = b.read_floats(scene.child + b.OBJECT_OBMAT, 16)
        records.append({
            "mode": "cache" if cache else "ease", "frame": frame, "node": row["name"], "hold": int(hold),
            "loc": b.read_floats(scene.object + b.OBJECT_LOC, 3), "rot": b.read_floats(scene.object + b.OBJECT_ROT, 3),
            "world": obmat[12:15], "obmat": obmat, "child": child[12:15],
            "shape": b.read_floats(b.read_pointer(scene.key_blocks[1], b.KEYBLOCK_DATA), 3 * len(scene.flat)),
        })
    return records


def transform_point(point, obmat):
    return [sum(point[i] * obmat[4 * i + j] for i in range(3)) + obmat[12 + j] for j in range(3)]


def check(timeline, records, scene):
    """What the chain implies; returns the list of failures."""
    failures = []
    by_key = {(r["mode"], r["frame"]): r for r in records}
    for row in timeline.rows:
        end_frame = row["start"] + row["time"]
        for mode, tolerance in (("ease", 0.0), ("cache", 1e-3)):
            record = by_key[(mode, end_frame)]
            for what, got, want in (("location", record["loc"], row["to_loc"]), ("rotation", record["rot"], row["to_rot"])):
                if any(abs(g - float(t)) > tolerance + 1e-6 * abs(float(t)) for g, t in zip(got, want)):
                    failures.append("%s mode: node %s at its end frame %d has %s %s, key is %s"
                                    % (mode, row["name"], end_frame, what, fmt(got), fmt(want)))
    for record in records:
        expected = transform_point(CHILD_OFFSET, record["obmat"])
        if any(abs(g - e) > 1e-4 for g, e in zip(record["child"], expected)):
            failures.append("%s mode, frame %d: child at %s, expected %s (its offset from the object)"
                            % (record["mode"], record["frame"], fmt(record["child"]), fmt(expected)))
    shape = timeline.row(SHAPE_DRIVER)
    for frame, target in ((shape["start"], scene.flat), (shape["start"] + shape["time"], scene.tall)):
        got = by_key[("ease", frame)]["shape"]
        want = [c for point in target for c in point]
        if any(abs(g - w) > 1e-5 for g, w in zip(got, want)):
            failures.append("shape key at frame %d is %s, expected %s" % (frame, fmt(got), fmt(want)))
    return failures


def fmt(values):
    return "(" + ", ".join("%.4f" % v for v in values) + ")"


def write_csv(path, records):
    with open(path, "w", newline="") as out:
        table = csv.writer(out)
        table.writerow(["mode", "frame", "node", "hold", "loc_x", "loc_y", "loc_z", "rot_x", "rot_y", "rot_z",
                        "world_x", "world_y", "world_z", "child_x", "child_y", "child_z", "shape_v0_x", "shape_v0_y",
                        "shape_v0_z"])
        for r in records:
            table.writerow([r["mode"], r["frame"], r["node"], r["hold"]] + ["%.6f" % v for v in
                           r["loc"] + r["rot"] + r["world"] + r["child"] + r["shape"][:3]])


def draw(path, timeline, records, curve, keys):
    import matplotlib

    matplotlib.use("Agg")
    import matplotlib.pyplot as plt

    figure, ((path_axes, time_axes), (loc_axes, shape_axes)) = plt.subplots(2, 2, figsize=(13, 9))
    figure.suptitle("CLIB chain animation: Start -> A -> B -> C -> D")

    path_axes.plot([p[0] for p in curve], [p[1] for p in curve], "-", color="0.7", lw=4, label="sampled path (cache)")
    for mode, style in (("ease", "o"), ("cache", ".")):
        rows = [r for r in records if r["mode"] == mode]
        path_axes.plot([r["world"][0] for r in rows], [r["world"][1] for r in rows], style, ms=3, label="object, %s mode" % mode)
    rows = [r for r in records if r["mode"] == "cache"]
    path_axes.plot([r["child"][0] for r in rows], [r["child"][1] for r in rows], "x", ms=3, label="child, cache mode")
    path_axes.plot([k[0] for k in keys], [k[1] for k in keys], "s", color="crimson", ms=8, label="keys")
    for index, ((x, y, _), name) in enumerate(zip(keys, ["Start"] + [row["name"] for row in timeline.rows])):
        shift = (6, 6) if index < len(keys) - 1 else (6, -14)
        path_axes.annotate(name, (x, y), textcoords="offset points", xytext=shift)
    path_axes.set_title("path seen from above (x, y)")
    path_axes.set_aspect("equal", adjustable="datalim")
    path_axes.legend(fontsize=8)

    for index, row in enumerate(timeline.rows):
        time_axes.broken_barh([(row["start"], row["time"])], (index - 0.35, 0.7), color="tab:blue")
        if row["stop"]:
            time_axes.broken_barh([(row["start"] + row["time"], row["stop"])], (index - 0.35, 0.7), color="tab:blue",
                                  alpha=0.3, hatch="//")
        time_axes.text(row["start"] + 0.5, index, "%s %d-%d" % (row["name"], row["start"], row["end"]), va="center",
                       color="white", fontsize=9)
    x, below = timeline.second_chain, len(timeline.rows)
    time_axes.broken_barh([(x["start"], x["end"] - x["start"])], (below - 0.35, 0.7), color="0.6")
    time_axes.text(x["start"] + 0.5, below, "X (second chain) %d-%d" % (x["start"], x["end"]), va="center",
                   color="white", fontsize=9)
    d = timeline.row("D")
    time_axes.annotate("start_frame", xy=(d["start"], below - 1 + 0.35), xytext=(x["end"], below - 0.35),
                       arrowprops={"arrowstyle": "->", "color": "0.3"}, fontsize=8, ha="right", va="bottom")
    time_axes.set_yticks(range(below + 1))
    time_axes.set_yticklabels([row["name"] for row in timeline.rows] + ["X"])
    time_axes.invert_yaxis()
    time_axes.set_xlabel("frame")
    time_axes.set_title("node timeline (motion, hatched: hold)")

    for axis, colour in zip(range(3), ("tab:red", "tab:green", "tab:blue")):
        for mode, style in (("ease", "-"), ("cache", "--")):
            rows = [r for r in records if r["mode"] == mode]
            loc_axes.plot([r["frame"] for r in rows], [r["loc"][axis] for r in rows], style, color=colour,
                          label="%s %s" % ("xyz"[axis], mode))
    for row in timeline.rows:
        loc_axes.axvline(row["start"] + row["time"], color="0.8", lw=0.8)
    loc_axes.set_xlabel("frame")
    loc_axes.set_title("object location per frame")
    loc_axes.legend(fontsize=8, ncol=3)

    rows = [r for r in records if r["mode"] == "ease"]
    for vertex in range(len(rows[0]["shape"]) // 3):
        shape_axes.plot([r["frame"] for r in rows], [r["shape"][3 * vertex + 2] for r in rows], label="vertex %d z" % vertex)
    shape_axes.set_xlabel("frame")
    shape_axes.set_title("shape key 'Key 1' blended by node %s" % SHAPE_DRIVER)
    shape_axes.legend(fontsize=8)

    figure.tight_layout()
    figure.savefig(path, dpi=110)
    plt.close(figure)


OUTPUTS = ("chain.png", "chain.csv", "console.txt")


def missing_picture_library():
    """Why this Python cannot draw chain.png, or None when it can."""
    os.environ.setdefault("MPLBACKEND", "Agg")
    try:
        import matplotlib.pyplot  # noqa: F401
    except ImportError as error:
        return ("this Python (%s) cannot import matplotlib (%s); on Debian: apt-get install python3-matplotlib "
                "(--reinstall where it is installed)" % (sys.executable, error))
    return None


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(os.getcwd(), "chain-demo"), help="folder for chain.csv and chain.png")
    parser.add_argument("--library", default=None, help="path of libCLIB.so (default: the clib package's search)")
    arguments = parser.parse_args()
    os.makedirs(arguments.out, exist_ok=True)
    for name in OUTPUTS:  # files of an earlier run must not pass for this run's
        path = os.path.join(arguments.out, name)
        if os.path.exists(path):
            os.remove(path)
    reason = missing_picture_library()
    if reason:
        print("chain demo: cannot draw chain.png: " + reason, file=sys.stderr)
        return 1

    console_path = os.path.join(arguments.out, "console.txt")
    lib = Library(arguments.library, console_path)
    scene = Scene()
    print("1. built a node tree of %d nodes, a mesh object with 2 key blocks and a child (Blender 2.79 layout)"
          % (len(CHAIN) + 3))
    lib.build_registry(scene.context)
    print("2. registered the object's child in the parent-child registry")
    lib.update_times(scene.tree, scene.x)  # the second chain first: its end holds D back
    lib.update_times(scene.tree, scene.nodes["C"])
    loc, rot = lib.count(scene.tree, scene.nodes["B"])
    timeline = Timeline(scene)
    print("3. timing update: " + ", ".join("%s %d-%d" % (r["name"], r["start"], r["end"]) for r in timeline.rows))
    print("4. count: %d location keys over %d frames, %d rotation keys over %d frames" % (loc[0], loc[1], rot[0], rot[1]))
    scene.size_caches(loc[0] - 1, loc[1] + 1)
    keys, curve = lib.sample(scene.start, loc, rot)
    print("5. sampled %d cached points per path into the start node's collections" % len(curve))
    records = animate(lib, scene, timeline, cache=False) + animate(lib, scene, timeline, cache=True)
    print("6. animated frames %d to %d in ease mode and in cache mode, shape key blended along node %s"
          % (timeline.first, timeline.last, SHAPE_DRIVER))
    csv_path = os.path.join(arguments.out, "chain.csv")
    write_csv(csv_path, records)
    print("7. wrote %s (%d rows)" % (csv_path, len(records)))
    png_path = os.path.join(arguments.out, "chain.png")
    draw(png_path, timeline, records, curve, keys)
    print("8. wrote %s" % png_path)
    lib.close()
    print("   CLIB's own console trace of these calls is in %s" % console_path)
    failures = check(timeline, records, scene)
    for failure in failures:
        print("FAILED: " + failure)
    print("checks: %s" % ("the object reaches every key at its node's end frame; the child follows at its offset"
                          if not failures else "%d failed" % len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
