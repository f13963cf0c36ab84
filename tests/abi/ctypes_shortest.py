"""The nearest polygon per point of a polyline, side directions and their repair, called
through ctypes as the add-on calls them, on small meshes and on the sample .blend meshes."""
import ctypes
import math
import os
import random
import struct
import unittest

import blend_sample
import clib_ctypes as clib
from ctypes_mesh import TestMesh

OBJECT_OBMAT = 624
UNTOUCHED = -7


def f32(x):
    """x rounded to single precision (each operation below is one rounding, as in float)."""
    return struct.unpack("<f", struct.pack("<f", x))[0]


def plain_centre(verts, poly):
    s = [0.0, 0.0, 0.0]
    for v in poly:
        s = [f32(s[a] + f32(verts[v][a])) for a in range(3)]
    return [f32(c / len(poly)) for c in s]


def plain_shortest_faces(centres, points, window, faces):
    """Every centre for every point, the window per axis, the running minimum from the gate;
    a search ending before any polygon was found leaves the later points alone."""
    last, stop = None, False
    for i, p in enumerate(points):
        if stop:
            if last is not None:
                faces[i] = last
            continue
        best, found = f32(1000000.0), False
        for f, c in enumerate(centres):
            d = [f32(c[a] - f32(p[a])) for a in range(3)]
            if any(abs(x) > window for x in d):
                continue
            length = f32(math.sqrt(f32(f32(f32(d[0] * d[0]) + f32(d[1] * d[1])) + f32(d[2] * d[2]))))
            if best > length:
                best, faces[i], last, found = length, f, f, True
        stop = not found
    return faces


def squares(corners):
    verts, polys = [], []
    for x, y in corners:
        v = len(verts)
        verts += [(x, y, 0), (x + 1, y, 0), (x + 1, y + 1, 0), (x, y + 1, 0)]
        polys.append([v, v + 1, v + 2, v + 3])
    return TestMesh(verts, polys)


def floats(values):
    return (ctypes.c_float * max(len(values), 1))(*values)


def flat(points):
    return floats([c for p in points for c in p])


def at_angle(degrees):
    r = math.radians(degrees)
    return (math.cos(r), math.sin(r), 0.0)


class Library(unittest.TestCase):
    def setUp(self):
        lib = clib.load()
        f3 = ctypes.POINTER(ctypes.c_float)
        ints = ctypes.POINTER(ctypes.c_int)
        self.shortest = clib.export(lib, "GetShortestFacesF", None, ctypes.c_void_p, ctypes.c_float, ctypes.c_float,
                                    f3, ctypes.c_int, ctypes.c_float, ints)
        self.side = clib.export(lib, "vΔ寻找不平行Г", clib.Vector, ctypes.c_void_p, ctypes.c_void_p, ctypes.c_void_p,
                                f3, ints, ctypes.c_int, ctypes.c_int)
        self.repair = clib.export(lib, "RepairFrontBackLinesCrossF", None, ctypes.c_void_p, ctypes.c_int,
                                  ctypes.c_int, f3, ints, ctypes.c_bool, f3, f3)

    def faces_of(self, mesh, points, window, faces=None):
        out = (ctypes.c_int * max(len(points), 1))(*(faces or [UNTOUCHED] * len(points)))
        self.shortest(ctypes.addressof(mesh.object), 1.5, -2.5, flat(points), len(points), window, out)
        return list(out)[:len(points)]


class ShortestFaces(Library):
    def test_rules(self):
        mesh = squares([(0, 0), (10, 0), (3, 0)])
        cases = [
            ("nearest centre", [(3.9, 0.2, 0), (0.1, 0.9, 0.2)], 2.0, [2, 0]),
            ("the stop rule", [(0.5, 0.5, 0), (6.5, 0.5, 0), (10.5, 0.5, 0)], 1.0, [0, UNTOUCHED, 0]),
            ("no polygon for the first point", [(6.5, 0.5, 0), (0.5, 0.5, 0)], 1.0, [UNTOUCHED, UNTOUCHED]),
            ("window 0 takes only an equal centre", [(10.5, 0.5, 0), (3.5, 0.5, 0.001)], 0.0, [1, UNTOUCHED]),
            ("ties keep the lower polygon", [(2, 0.5, 0)], 5.0, [0]),
        ]
        for name, points, window, expected in cases:
            with self.subTest(name):
                self.assertEqual(self.faces_of(mesh, points, window), expected)

    def test_null_and_empty_write_nothing(self):
        mesh = squares([(0, 0)])
        faces = (ctypes.c_int * 1)(UNTOUCHED)
        err = clib.standard_error_of(lambda: self.shortest(None, 0, 0, flat([(0.5, 0.5, 0)]), 1, 1.0, faces))
        self.assertEqual(err, clib.gbk("GetShortestFacesF: object is null\n"))
        self.shortest(ctypes.addressof(mesh.object), 0, 0, None, 0, 1.0, None)
        self.assertEqual(list(faces), [UNTOUCHED])
        self.assertEqual(self.faces_of(TestMesh([], []), [(0, 0, 0)], 1e9), [UNTOUCHED])

    def test_sample_meshes_agree_with_the_plain_procedure(self):
        for file_name, mesh_name in [("suzanne-2.79.blend", "Suzanne"), ("sphere-2.79.blend", "PbrtSphere")]:
            path = blend_sample.sample_path(file_name)
            if not os.path.exists(path):
                self.skipTest("sample file not available: " + path)
            verts, polys = blend_sample.read_meshes(path)[mesh_name]
            mesh = TestMesh(verts, polys)
            centres = [plain_centre(verts, p) for p in polys]
            rng = random.Random(3)
            # Points at corners (equal distances to the polygons around them), near the surface
            # and in the air around it.
            points = [verts[rng.randrange(len(verts))] for _ in range(40)]
            points += [tuple(c + rng.uniform(-0.05, 0.05) for c in verts[rng.randrange(len(verts))]) for _ in range(40)]
            points += [tuple(rng.uniform(-1.5, 1.5) for _ in range(3)) for _ in range(40)]
            for window in (0.0, 0.05, 0.2, 1.0, float("inf")):
                with self.subTest(mesh=mesh_name, window=window):
                    for p in points:
                        self.assertEqual(self.faces_of(mesh, [p], window),
                                         plain_shortest_faces(centres, [p], window, [UNTOUCHED]))
                    self.assertEqual(self.faces_of(mesh, points, window),
                                     plain_shortest_faces(centres, points, window, [UNTOUCHED] * len(points)))


class SideDirection(Library):
    def side_of(self, mesh, points, end, start):
        return self.side(ctypes.addressof(mesh.mesh), ctypes.addressof(mesh.mvert), ctypes.addressof(mesh.mpoly),
                         flat(points), None, end, start).xyz()

    def test_first_segment_not_parallel_to_the_normal(self):
        mesh = squares([(0, 0)])
        self.assertEqual(self.side_of(mesh, [(0, 0, 0), (0, 0, 1), (2, 0, 1)], 3, 0), (0, 2, 0))
        self.assertEqual(self.side_of(mesh, [(0, 0, 0), (0, 0, 1), (0, 0, 5)], 3, 0), (0, 0, 0))
        self.assertEqual(self.side_of(mesh, [(0, 0, 0), (1, 0, 0)], 2, 1), (0, 0, 0))


class LineRepair(Library):
    def setUp(self):
        super().setUp()
        # The unit square (normal +z, in-plane direction (-1, 0, 0)) and a triangle with a
        # repeated corner (no direction at all).
        self.mesh = TestMesh([(0, 0, 0), (1, 0, 0), (1, 1, 0), (0, 1, 0)], [[0, 1, 2, 3], [0, 0, 2]])

    def run_repair(self, index, points, faces, adjust, previous, current):
        prev, cur = floats(previous), floats(current)
        err = clib.standard_error_of(lambda: self.repair(
            ctypes.addressof(self.mesh.object), index, len(points), flat(points),
            (ctypes.c_int * len(faces))(*faces), adjust, prev, cur))
        return tuple(prev), tuple(cur), err

    def assertDirection(self, actual, expected):
        for a, e in zip(actual, expected):
            self.assertAlmostEqual(a, e, places=6)

    def test_turning_angles(self):
        line = [(0, 0, 0), (1, 0, 0)]
        k = math.sin(math.pi / 4)

        def pulled(a, half):
            s = [1 - a[0], -a[1], -a[2]]
            t = k / math.sin(half) / math.sqrt(sum(x * x for x in s))
            r = [a[i] + t * s[i] for i in range(3)]
            n = math.sqrt(sum(x * x for x in r))
            return [x / n for x in r]

        minus = lambda d: tuple(-x for x in d)
        cases = [
            ("179 degrees is negated", 1, 179, True, minus(at_angle(179))),
            ("100 degrees without adjust is negated", 1, 100, False, minus(at_angle(100))),
            ("100 degrees with adjust is negated and pulled", 1, 100, True,
             pulled(minus(at_angle(100)), math.radians(50))),
            ("60 degrees without adjust is kept", 1, 60, False, at_angle(60)),
            ("60 degrees with adjust is pulled", 1, 60, True, pulled(at_angle(60), math.radians(60))),
            ("point 0 is never compared", 0, 179, True, at_angle(179)),
        ]
        for name, index, degrees, adjust, expected in cases:
            with self.subTest(name):
                prev, cur, err = self.run_repair(index, line, [0, 0], adjust, (1, 0, 0), at_angle(degrees))
                self.assertDirection(cur, expected)
                self.assertEqual(prev, cur)
                self.assertEqual(err, b"")

    def test_exact_reversal_is_negated(self):
        rng = random.Random(8)
        for _ in range(200):
            v = [rng.gauss(0, 1) for _ in range(3)]
            n = math.sqrt(sum(x * x for x in v))
            v = [f32(x / n) for x in v]
            _, cur, _ = self.run_repair(1, [(0, 0, 0), (1, 0, 0)], [0, 0], False, v, [-x for x in v])
            self.assertGreater(sum(a * b for a, b in zip(cur, v)), 0.99999)

    def test_missing_direction_is_searched_then_carried_by_the_matrix(self):
        prev, cur, _ = self.run_repair(1, [(0, 0, 0), (1, 0, 0), (2, 2, 0)], [0, 0, 0], False, (0, 0, 0), (0, 0, 0))
        self.assertDirection(cur, (-2 / math.sqrt(5), 1 / math.sqrt(5), 0))
        # Every segment along the normal: the in-plane direction goes through the rotation
        # and scale of the object's matrix, not through its translation.
        matrix = (ctypes.c_float * 16).from_buffer(self.mesh.object, OBJECT_OBMAT)
        matrix[:] = [0, 2, 0, 0, -2, 0, 0, 0, 0, 0, 2, 0, 100, 200, 300, 1]
        prev, cur, _ = self.run_repair(0, [(0, 0, 0), (0, 0, 1)], [0, 0], False, (0, 0, 0), (0, 0, 0))
        self.assertEqual(cur, (0, -1, 0))

    def test_no_direction_and_unreadable_polygons(self):
        line = [(0, 0, 0), (0, 0, 1)]
        prev, cur, err = self.run_repair(1, line, [1, 1], True, (0, 0, 1), (0, 0, 0))
        self.assertEqual((prev, cur), ((0, 0, 1), (0, 0, 1)))
        self.assertEqual(err, clib.gbk("RepairFrontBackLinesCrossF: point 1 has no side direction; "
                                       "the previous direction is kept\n"))
        prev, cur, err = self.run_repair(1, line, [1, 1], True, (0, 0, 0), (0, 0, 0))
        self.assertEqual((prev, cur), ((0, 0, 0), (0, 0, 0)))
        prev, cur, err = self.run_repair(1, line, [-1, -1], True, (7, 8, 9), (0, 0, 0))
        self.assertEqual((prev, cur), ((7, 8, 9), (0, 0, 0)))
        self.assertEqual(err, clib.gbk("RepairFrontBackLinesCrossF: polygon -1 of point 1 is outside the mesh "
                                       "(2 polygons); nothing written\n"))

    def test_polyline_over_a_sample_mesh_keeps_one_side(self):
        path = blend_sample.sample_path("suzanne-2.79.blend")
        if not os.path.exists(path):
            self.skipTest("sample file not available: " + path)
        verts, polys = blend_sample.read_meshes(path)["Suzanne"]
        self.mesh = TestMesh(verts, polys)
        # A ring around the head, just outside it.
        points = [(1.2 * math.cos(t), 1.2 * math.sin(t), 0.1) for t in [i * 2 * math.pi / 60 for i in range(61)]]
        faces = self.faces_of(self.mesh, points, float("inf"))
        self.assertNotIn(UNTOUCHED, faces)
        previous, written = (0.0, 0.0, 0.0), []
        for i in range(len(points)):
            previous, cur, err = self.run_repair(i, points, faces, False, previous, (0, 0, 0))
            self.assertEqual(err, b"")
            self.assertAlmostEqual(math.sqrt(sum(x * x for x in cur)), 1.0, places=5)
            written.append(cur)
        for a, b in zip(written, written[1:]):
            self.assertGreaterEqual(sum(x * y for x, y in zip(a, b)), -1e-6)


if __name__ == "__main__":
    clib.main()
