"""Face centres and normals, face path lengths, the curve listing and the face frames as the
add-on calls them: Blender data by address, caller-owned float and int arrays."""
import ctypes as c
import math
import os
import unittest

import blend_sample
import clib_ctypes as clib
from ctypes_mesh import TestMesh

P = c.POINTER
OBJECT_SIZE, OBJECT_TYPE, OBJECT_DATA, OBJECT_OBMAT = 1440, 136, 296, 624
CURVE_SIZE, CURVE_NURB = 528, 136
MESH_OBJECT, CURVE_OBJECT = 1, 2
IDENTITY = [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1]
SENTINEL = -7.25
DASHES = b"-" * 30 + b"\n"
NO_STRAND = "此面样条数等于0   -------\n".encode("gbk")
FACE_DONE = b"-" * 50 + b">>>>    \n"


class BPoint(c.Structure):
    _fields_ = [("vec", c.c_float * 4), ("alfa", c.c_float), ("weight", c.c_float), ("f1", c.c_short),
                ("hide", c.c_short), ("radius", c.c_float), ("pad", c.c_char * 4)]


class Nurb(c.Structure):
    _fields_ = [("next", c.c_void_p), ("prev", c.c_void_p), ("type", c.c_short), ("mat_nr", c.c_short),
                ("hide", c.c_short), ("flag", c.c_short), ("pntsu", c.c_int), ("pntsv", c.c_int),
                ("pad0", c.c_char * 4), ("resolu", c.c_short), ("resolv", c.c_short), ("orderu", c.c_short),
                ("orderv", c.c_short), ("flagu", c.c_short), ("flagv", c.c_short), ("knotsu", c.c_void_p),
                ("knotsv", c.c_void_p), ("bp", c.c_void_p), ("bezt", c.c_void_p), ("pad1", c.c_char * 8)]


assert c.sizeof(BPoint) == 36 and c.sizeof(Nurb) == 88


def set_matrix(buffer, values):
    (c.c_float * 16).from_buffer(buffer, OBJECT_OBMAT)[:] = [float(v) for v in values]


class MeshObject(TestMesh):
    """A mesh object with its type and world matrix set."""

    def __init__(self, verts, polys, matrix=IDENTITY):
        TestMesh.__init__(self, verts, polys)
        c.c_short.from_buffer(self.object, OBJECT_TYPE).value = MESH_OBJECT
        set_matrix(self.object, matrix)
        self.address = c.addressof(self.object)
        self.totvert, self.totpoly = len(verts), len(polys)


class CurveObject:
    """A curve object; each spline is (points, cyclic), or None for a Bezier spline (no BPoint
    array) of two points."""

    def __init__(self, splines, matrix=IDENTITY):
        self.nurbs = (Nurb * max(len(splines), 1))()
        self.points = []
        for i, spline in enumerate(splines):
            nurb = self.nurbs[i]
            if spline is None:
                nurb.type, nurb.pntsu, nurb.pntsv = 1, 2, 1
            else:
                points, cyclic = spline
                array = (BPoint * len(points))(*[BPoint((c.c_float * 4)(*(tuple(p) + (1,)))) for p in points])
                self.points.append(array)
                nurb.pntsu, nurb.pntsv, nurb.flagu, nurb.bp = len(points), 1, int(cyclic), c.addressof(array)
            if i + 1 < len(splines):
                nurb.next = c.addressof(self.nurbs[i + 1])
            if i > 0:
                nurb.prev = c.addressof(self.nurbs[i - 1])
        self.curve = (c.c_char * CURVE_SIZE)()
        if splines:
            (c.c_void_p * 2).from_buffer(self.curve, CURVE_NURB)[:] = [c.addressof(self.nurbs[0]), c.addressof(self.nurbs[len(splines) - 1])]
        self.object = (c.c_char * OBJECT_SIZE)()
        c.c_short.from_buffer(self.object, OBJECT_TYPE).value = CURVE_OBJECT
        c.c_void_p.from_buffer(self.object, OBJECT_DATA).value = c.addressof(self.curve)
        set_matrix(self.object, matrix)
        self.address = c.addressof(self.object)
        self.data = c.addressof(self.curve)


def line(start, step, count):
    return [tuple(s + d * i for s, d in zip(start, step)) for i in range(count)]


def squares(sides):
    """Squares in the plane z = 0, square i of side sides[i] with its corner at x = 10 i."""
    verts, polys = [], []
    for i, a in enumerate(sides):
        x, v = 10.0 * i, len(verts)
        verts += [(x, 0, 0), (x + a, 0, 0), (x + a, a, 0), (x, a, 0)]
        polys.append([v, v + 1, v + 2, v + 3])
    return verts, polys


def template():
    """A triangle and a quad, and a sixth vertex no polygon uses."""
    return MeshObject([(0, 0, 0), (1, 0, 0), (0, 1, 0), (0, 0, 1), (1, 0, 1), (9, 9, 9)], [[0, 1, 2], [0, 1, 4, 3]])


# The real meshes of the sample .blend files, read through their struct catalogue.
def read_blend_mesh(name):
    """(vertices, polygons) of the first mesh of a sample file, or None without the file."""
    path = blend_sample.sample_path(name)
    if not os.path.exists(path):
        return None
    meshes = blend_sample.read_meshes(path)
    return next(iter(meshes.values())) if meshes else None


def strand_scene(keep):
    """[base, template, scale, curve object, curve data] addresses and values: a square of side
    2 and a strand of three points above it pointing along +y; keep holds the data."""
    base, shape = MeshObject(*squares([2])), template()
    curve = CurveObject([(line((1, 3, 1), (0, -1, 0), 3), False)])
    keep.extend([base, shape, curve])
    return [base.address, shape.address, 1.0, curve.address, curve.data]


def floats(count, value=SENTINEL):
    return (c.c_float * count)(*([value] * count))


def triples(array):
    return [tuple(array[i : i + 3]) for i in range(0, len(array), 3)]


class Strands(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        lib = clib.load()
        V, I, B, F, FP = c.c_void_p, c.c_int, c.c_bool, c.c_float, P(c.c_float)
        cls.collect = clib.export(lib, "ΔΔΔ收集面位法", None, V, B, B, I, FP, FP)
        cls.lengths = clib.export(lib, "fΔΔ收集面边长毛点序毛长", F, V, I, I, I, B, FP, FP)
        cls.listing = clib.export(lib, "ΔΔtest_squawa", None, V)
        cls.frames = clib.export(lib, "bΔΔ收集面法Γ样条矩阵", B, V, V, V, F, V, F, F, I, FP, P(I), FP, FP)
        cls.triangulate = clib.export(lib, "iΔ收集三角面点ξLIB", I, V)

    def place(self, base, shape, scale, curve, key=-1):
        outputs = {
            "vertices": floats(3 * shape.totvert * base.totpoly),
            "polygons": (c.c_int * (20 * shape.totpoly * base.totpoly))(*([-77] * (20 * shape.totpoly * base.totpoly))),
            "directions": floats(3 * base.totpoly),
            "normals": floats(3 * base.totpoly),
        }
        result, out = clib.result_and_output(lambda: self.frames(
            None, base.address, shape.address, scale, curve.address, 0.0, 5.0, key,
            outputs["vertices"], outputs["polygons"], outputs["directions"], outputs["normals"]))
        return result, out, outputs

    # Face path lengths.
    def test_path_lengths_and_their_mean(self):
        ob = MeshObject([(0, 0, 0), (1, 0, 0), (1, 1, 0), (0, 1, 0), (0, 0, 0), (3, 0, 0), (3, 4, 0)], [[0, 1, 2, 3], [4, 5, 6]])
        lengths, centres = floats(2), floats(6)
        mean, out = clib.result_and_output(lambda: self.lengths(ob.address, 2, 12345, -1, False, lengths, centres))
        self.assertAlmostEqual(mean, 5.0, places=6)
        self.assertEqual(list(lengths), [3.0, 7.0])
        self.assertEqual(list(centres), [SENTINEL] * 6)
        self.assertEqual(out, b"")

    def test_path_lengths_with_centres_and_limited_count(self):
        ob = MeshObject(*squares([1, 2]), matrix=[2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0, 0, 1, 1])
        lengths, centres = floats(3), floats(6)
        errors = clib.standard_error_of(lambda: clib.standard_output_of(
            lambda: self.lengths(ob.address, 3, 0, -1, True, lengths, centres)))
        self.assertIn(b"3 polygons asked for", errors)
        self.assertEqual(list(lengths), [3.0, 6.0, SENTINEL])
        self.assertEqual(triples(list(centres)), [(1, 1, 1), (22, 2, 1)])
        self.assertTrue(math.isnan(self.lengths(ob.address, 0, 0, -1, False, lengths, centres)))

    # Face centres and normals.
    def test_triangle_centre_and_normal(self):
        ob = MeshObject([(0, 0, 0), (3, 0, 0), (0, 3, 0)], [[0, 1, 2]])
        for triangles in (False, True):
            self.triangulate(ob.address)
            centres, normals = floats(3), floats(3)
            out = clib.standard_output_of(lambda: self.collect(ob.address, triangles, False, -1, centres, normals))
            self.assertEqual(list(centres), [1, 1, 0])
            self.assertEqual(list(normals), [0, 0, 1])
            self.assertEqual(out, b"" if triangles else "V面序Vi面点ξ= 1\n".encode("gbk"))

    def test_world_space_with_scale_two(self):
        ob = MeshObject([(0, 0, 0), (3, 0, 0), (0, 3, 0)], [[0, 1, 2]], matrix=[2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 5, 0, 0, 1])
        centres, normals = floats(3), floats(3)
        clib.standard_output_of(lambda: self.collect(ob.address, False, True, -1, centres, normals))
        self.assertEqual(list(centres), [7, 2, 0])
        self.assertEqual(list(normals), [0, 0, 2])

    def test_triangle_list_of_another_mesh_writes_nothing(self):
        big = MeshObject([(0, 0, 0), (1, 0, 0), (1, 1, 0), (0, 1, 0), (5, 5, 0)], [[0, 1, 2, 3], [2, 3, 4]])
        small = MeshObject([(0, 0, 0), (3, 0, 0), (0, 3, 0)], [[0, 1, 2]])
        self.triangulate(big.address)
        centres, normals = floats(9), floats(9)
        errors = clib.standard_error_of(lambda: self.collect(small.address, True, False, -1, centres, normals))
        self.assertIn(b"another mesh", errors)
        self.assertEqual(list(centres) + list(normals), [SENTINEL] * 18)
        self.triangulate(small.address)

    # The curve listing.
    def test_curve_listing(self):
        curve = CurveObject([(line((0, 0, 0), (1, 0, 0), 4), False), (line((5, 0, 0), (0, 1, 0), 3), False)])
        out = clib.standard_output_of(lambda: self.listing(curve.data))
        self.assertEqual(out.count(DASHES), 2)
        self.assertEqual([int(l.split()[1]) for l in out.splitlines() if l.startswith(b"vec=")], list(range(7)))
        self.assertIn(b"vec=  4   5.000000  0.000000   0.000000   1.000000\n", out)
        self.assertTrue(out.endswith("iSpline=2  iBp数=7\n".encode("gbk")))
        cyclic_and_bezier = CurveObject([(line((0, 0, 0), (1, 0, 0), 4), True), None])
        out = clib.standard_output_of(lambda: self.listing(cyclic_and_bezier.data))
        self.assertEqual(out.count(b"vec="), 4)
        self.assertTrue(out.endswith(DASHES + "iSpline=2  iBp数=4\n".encode("gbk")))

    # Face frames.
    def test_strand_of_three_points(self):
        base, shape = MeshObject(*squares([2])), template()
        curve = CurveObject([(line((1, 3, 1), (0, -1, 0), 3), False)])
        result, out, o = self.place(base, shape, 1.0, curve)
        self.assertTrue(result)
        self.assertEqual(list(o["directions"]), [0, 1, 0])
        self.assertEqual(list(o["normals"]), [0, 0, 1])
        self.assertEqual(triples(list(o["vertices"]))[:5], [(1, 1, 0), (2, 1, 0), (1, 2, 0), (1, 1, 1), (2, 1, 1)])
        self.assertEqual(triples(list(o["vertices"]))[5], (SENTINEL,) * 3)
        self.assertEqual(list(o["polygons"][:4]) + list(o["polygons"][20:24]), [0, 1, 2, -77, 0, 1, 4, 3])
        self.assertTrue(out.endswith(DASHES + FACE_DONE))

    def test_straight_strand_along_x(self):
        base, shape = MeshObject(*squares([2])), template()
        curve = CurveObject([(line((-3, 1, 0.5), (0.5, 0, 0.1), 13), False)])
        result, out, o = self.place(base, shape, 1.0, curve)
        for got, want in zip(o["directions"], (-1, 0, 0)):
            self.assertAlmostEqual(got, want, places=6)

    def test_all_bezier_curve(self):
        base, shape = MeshObject(*squares([1, 1])), template()
        curve = CurveObject([None, None])
        result, out, o = self.place(base, shape, 1.0, curve)
        self.assertTrue(result)
        self.assertEqual(out.count("这  样条  找不到 0\n".encode("gbk")), 2)
        self.assertEqual(out.count("这  样条  找不到 1\n".encode("gbk")), 2)
        self.assertEqual(out.count(NO_STRAND), 2)
        self.assertEqual(set(o["vertices"]) | set(o["directions"]) | set(o["normals"]), {SENTINEL})
        self.assertEqual(set(o["polygons"]), {-77})

    def test_face_of_twice_the_mean_is_twice_as_large(self):
        base, shape = MeshObject(*squares([1, 1, 2, 4])), template()
        curve = CurveObject([(line((10.0 * i, 5, 0), (0, -1, 0), 6), False) for i in range(4)])
        result, out, o = self.place(base, shape, 0.5, curve)
        v = triples(list(o["vertices"]))
        at_mean, twice = (21, 1, 0), (32, 2, 0)
        for k in (1, 2, 3, 4):
            for a in range(3):
                self.assertAlmostEqual(v[18 + k][a] - twice[a], 2 * (v[12 + k][a] - at_mean[a]), places=5)

    def test_twenty_corner_limit(self):
        base = MeshObject(*squares([1, 1]))
        curve = CurveObject([(line((0, 5, 0), (1, -1, 0), 20), False)])
        for corners in (20, 21):
            ring = MeshObject([(math.cos(0.3 * i), math.sin(0.3 * i), 0) for i in range(corners)], [list(range(corners))])
            result, out, o = self.place(base, ring, 1.0, curve)
            self.assertEqual(result, corners == 20)
            self.assertEqual(b"!!!!i\xbb\xb7\xca\xfd\xd7\xdc>20 = 21\n" in out, corners == 21)
            self.assertNotEqual(o["directions"][0], SENTINEL)
            self.assertEqual(o["directions"][3] == SENTINEL, corners == 21)

    def test_real_meshes_as_base_and_template(self):
        sphere, suzanne = read_blend_mesh("sphere-2.79.blend"), read_blend_mesh("suzanne-2.79.blend")
        if sphere is None or suzanne is None:
            self.skipTest("sample files not available")
        strands = [(line((-1.5 + 0.25 * s, -1.5, -1.2 + 0.2 * s), (0.02, 0.1, 0.01), 30), False) for s in range(12)]
        curve = CurveObject(strands)
        for base_mesh, template_mesh in ((sphere, suzanne), (suzanne, sphere)):
            base, shape = MeshObject(*base_mesh), MeshObject(*template_mesh)
            result, out, o = self.place(base, shape, 0.05, curve)
            self.assertTrue(result)
            centres, normals = floats(3 * base.totpoly), floats(3 * base.totpoly)
            clib.standard_output_of(lambda: self.collect(base.address, False, True, -1, centres, normals))
            placed_faces = 0
            for f, direction in enumerate(triples(list(o["directions"]))):
                if direction == (SENTINEL,) * 3:
                    continue
                placed_faces += 1
                self.assertAlmostEqual(math.sqrt(sum(x * x for x in direction)), 1.0, places=5)
                self.assertEqual(tuple(o["normals"][3 * f : 3 * f + 3]), tuple(normals[3 * f : 3 * f + 3]))
            self.assertGreater(placed_faces, 0)
            self.assertEqual(out.count(FACE_DONE), placed_faces)
            placed_polygons = placed_faces * shape.totpoly
            self.assertNotEqual(o["polygons"][20 * (placed_polygons - 1)], -77)
            if placed_faces < base.totpoly:
                self.assertEqual(o["polygons"][20 * placed_polygons], -77)
            if base.totpoly > 224:
                self.assertEqual(out.count("----V v元素位thisΠ＝".encode("gbk")), 1)


if __name__ == "__main__":
    clib.main()
