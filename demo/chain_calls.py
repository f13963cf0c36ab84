"""The CLIB calls of the chain demo, made through the clib package as the add-on makes them.

CLIB traces its work on the console as it does inside Blender; the demo sends that trace to a
file of its own so that its stage lines stay readable. Standard error is left alone.
"""
import ctypes
import os
import sys


def floats(values):
    return (ctypes.c_float * len(values))(*values)


class ConsoleFile(object):
    """Standard output of the process, file descriptor 1, sent to a file around each call."""

    def __init__(self, path):
        self.path = path
        self.file = open(path, "wb")
        self.libc = ctypes.CDLL(None)

    def __enter__(self):
        sys.stdout.flush()
        self.saved = os.dup(1)
        os.dup2(self.file.fileno(), 1)

    def __exit__(self, *exception):
        self.libc.fflush(None)
        os.dup2(self.saved, 1)
        os.close(self.saved)
        return False

    def close(self):
        self.file.close()


class Library(object):
    def __init__(self, path=None, console_path=None):
        import clib

        self.lib = clib.load(path)
        self.console = ConsoleFile(console_path or os.devnull)

    def build_registry(self, context):
        with self.console:
            self.lib.ΔΔ清空父子层级GGLIB()
            self.lib.ΔΔ场景建立父子LIB(context)

    def update_times(self, tree, node):
        with self.console:
            self.lib.ΔΔUPDATE本链节点时刻(tree, node)

    def count(self, tree, node):
        loc, rot = (ctypes.c_int * 2)(0, 0), (ctypes.c_int * 2)(0, 0)
        with self.console:
            self.lib.ΔΔ计算链节点数与路径点数(tree, node, loc, rot)
        return list(loc), list(rot)

    def sample(self, start_node, loc, rot):
        """The location keys and the sampled location curve (count + 1 points)."""
        keys_loc, curve_loc = (ctypes.c_float * (3 * loc[0]))(), (ctypes.c_float * (3 * (loc[1] + 1)))()
        keys_rot, curve_rot = (ctypes.c_float * (3 * rot[0]))(), (ctypes.c_float * (3 * (rot[1] + 1)))()
        with self.console:
            self.lib.ΔΔ计算本链节点曲线loc(start_node, loc[1], rot[1], keys_loc, curve_loc, keys_rot, curve_rot)

        def triples(values):
            return [list(values[i:i + 3]) for i in range(0, len(values), 3)]

        return triples(keys_loc), triples(curve_loc)

    def psr(self, row, scene, frame, hold, cache, start, end, exponent, kind):
        result = (ctypes.c_float * 4)()
        with self.console:
            self.lib.ΔΔPSR插值(None, row["loc_index"], row["rot_index"], scene.start, scene.object, frame, row["time"],
                              row["start"], False, hold, cache, floats(start), floats(end), exponent, None,
                              kind.encode(), result)
        return list(result[:3])

    def shape_key_blend(self, scene, frame, total, start_frame, exponent):
        with self.console:
            self.lib.ΔΔShapeKey插值(len(scene.flat), frame, total, start_frame, exponent, False, "flat", "tall",
                                  scene.object)

    def close(self):
        self.console.close()
