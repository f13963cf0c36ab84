"""What a user's selection can hand the mesh and face exports, through ctypes as the add-on
calls them: objects of other types, nulls and broken polygons, each record ending at a page
that cannot be read, each call in a child process of its own. Every call must survive, print
one line on standard error naming the export and leave the caller's arrays as they were."""
import ctypes as c
import mmap
import os
import struct
import unittest

import clib_ctypes as clib
from clib import exports

OBJECT_SIZE, OBJECT_NAME, OBJECT_TYPE, OBJECT_DATA, OBJECT_OBMAT = 1440, 32, 136, 296, 624
MESH_SIZE, MESH_NAME = 1416, 32
MESH_ARRAYS = {"mpoly": 168, "mloop": 184, "mvert": 232, "medge": 240}
MESH_COUNTS = {"totvert": 1320, "totedge": 1324, "totpoly": 1336, "totloop": 1340}
CURVE_SIZE, CAMERA_SIZE = 528, 64
MESH_OBJECT, CURVE_OBJECT, CAMERA_OBJECT = 1, 2, 11
SENTINEL = -77.0

libc = c.CDLL(None)
libc.mprotect.argtypes = [c.c_void_p, c.c_size_t, c.c_int]
libc.mprotect.restype = c.c_int


class Guarded:
    """Zero-filled records each ending where an unreadable page begins."""

    def __init__(self):
        self.maps = []

    def record(self, size):
        size = max(8, (size + 7) // 8 * 8)
        pages = (size + mmap.PAGESIZE - 1) // mmap.PAGESIZE + 1
        block = mmap.mmap(-1, pages * mmap.PAGESIZE)
        base = c.addressof(c.c_char.from_buffer(block))
        guard = base + (pages - 1) * mmap.PAGESIZE
        assert libc.mprotect(guard, mmap.PAGESIZE, 0) == 0
        self.maps.append(block)
        return guard - size


def put(address, fmt, *values):
    data = struct.pack("<" + fmt, *values)
    c.memmove(address, data, len(data))


class Scene:
    def __init__(self):
        self.memory = Guarded()

    def object(self, kind, data, name):
        ob = self.memory.record(OBJECT_SIZE)
        put(ob + OBJECT_NAME, "%ds" % (len(name) + 2), ("OB" + name).encode())
        put(ob + OBJECT_TYPE, "h", kind)
        put(ob + OBJECT_DATA, "Q", data or 0)
        put(ob + OBJECT_OBMAT, "16f", *[1.0 if i % 5 == 0 else 0.0 for i in range(16)])
        return ob

    def mesh(self, verts, polys, damage=None):
        me = self.memory.record(MESH_SIZE)
        put(me + MESH_NAME, "6s", b"MEGrid")
        loops = [v for p in polys for v in p]
        edges = [(p[i], p[(i + 1) % len(p)]) for p in polys for i in range(len(p))]
        arrays = {
            "mvert": b"".join(struct.pack("<3f6xbx", *co, 0) for co in verts),
            "medge": b"".join(struct.pack("<2i4x", a, b) for a, b in edges),
            "mpoly": b"".join(struct.pack("<2i4x", sum(len(q) for q in polys[:i]), len(p))
                              for i, p in enumerate(polys)),
            "mloop": b"".join(struct.pack("<2i", v, 0) for v in loops),
        }
        counts = {"totvert": len(verts), "totedge": len(edges), "totpoly": len(polys), "totloop": len(loops)}
        for name, data in arrays.items():
            address = self.memory.record(len(data))
            c.memmove(address, data, len(data))
            put(me + MESH_ARRAYS[name], "Q", address)
        for name, count in counts.items():
            put(me + MESH_COUNTS[name], "i", count)
        if damage:
            damage(me)
        return me

    def grid(self, damage=None):
        """Two quads and a triangle; damage(mesh address) breaks it."""
        me = self.mesh([(0, 0, 0), (1, 0, 0), (1, 1, 0), (0, 1, 0), (2, 0, 0), (2, 1, 0), (3, 0, 0)],
                       [(0, 1, 2, 3), (1, 4, 5, 2), (4, 6, 5)], damage)
        return self.object(MESH_OBJECT, me, "Grid")

    def curve_object(self):
        cu = self.memory.record(CURVE_SIZE)
        put(cu + 32, "7s", b"CUCurve")
        return self.object(CURVE_OBJECT, cu, "Curve")

    def wrong_objects(self):
        """(what, object, message) in place of a mesh object."""
        return [
            ("null", None, b"is null"),
            ("empty", self.object(0, None, "Empty"), b"OBEmpty is not a mesh (type 0)"),
            ("camera", self.object(CAMERA_OBJECT, self.memory.record(CAMERA_SIZE), "Camera"),
             b"OBCamera is not a mesh (type 11)"),
            ("curve object", self.curve_object(), b"OBCurve is not a mesh (type 2)"),
        ]


def field(me, name):
    return c.c_uint64.from_address(me + MESH_ARRAYS[name]).value


def last_polygon_past_the_loops(me):
    put(field(me, "mpoly") + 24, "i", 9)  # loops 9, 10, 11 of 11


def vertex_past_the_vertices(me):
    put(field(me, "mloop") + 8 * 9, "i", 7)  # of 7 vertices


DAMAGES = [
    ("loops past totloop", last_polygon_past_the_loops, b"lies outside"),
    ("vertex past totvert", vertex_past_the_vertices, b"names vertex 7"),
]


def floats(count):
    return (c.c_float * count)(*([SENTINEL] * count))


def ints(count):
    return (c.c_int * count)(*([int(SENTINEL)] * count))


def untouched(*arrays):
    return all(value == type(value)(SENTINEL) for array in arrays for value in array)


def in_child(call):
    """(exit status, standard error) of call() run in a child process; the child exits with 1
    when call() reports that it wrote into its arrays."""
    read_end, write_end = os.pipe()
    pid = os.fork()
    if pid == 0:
        status = 2
        try:
            os.close(read_end)
            os.dup2(write_end, 2)
            os.dup2(os.open(os.devnull, os.O_WRONLY), 1)
            status = 0 if call() else 1
        finally:
            clib.libc.fflush(None)
            os._exit(status)
    os.close(write_end)
    chunks = []
    while True:
        chunk = os.read(read_end, 65536)
        if not chunk:
            break
        chunks.append(chunk)
    os.close(read_end)
    _, status = os.waitpid(pid, 0)
    return status, b"".join(chunks)


class BadInput(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        lib = clib.load()
        cls.f = {}
        for name in ["iΔ返回网点数LIB", "ΔΔrna_MeshPoly_vertices_get", "iΔ收集三角面点ξLIB",
                     "GetShortestFacesF", "RepairFrontBackLinesCrossF", "ΔΔΔ收集面位法",
                     "fΔΔ收集面边长毛点序毛长", "bΔΔ收集面法Γ样条矩阵", "Δ求面法线LIB", "vΔ求面位LIB",
                     "vΔΔ求面x方向", "ΔΔtest_squawa"]:
            restype, argtypes = exports.prototype(name)
            cls.f[name] = clib.export(lib, name, restype, *argtypes)

    def expect_refused(self, name, what, message, call):
        status, err = in_child(call)
        with self.subTest(export=name, input=what):
            self.assertTrue(os.WIFEXITED(status), "killed by signal %d" % os.WTERMSIG(status)
                            if os.WIFSIGNALED(status) else status)
            self.assertEqual(os.WEXITSTATUS(status), 0, "wrote into its arrays or failed: %r" % err)
            self.assertEqual(err.count(b"\n"), 1, err)
            self.assertTrue(err.startswith(clib.gbk(name + ": ")), err)
            self.assertIn(message, err)

    def object_calls(self, scene):
        f = self.f
        line = floats(6)
        line[:] = [0.5, 0.5, 0, 2.5, 0.5, 0]

        def count(ob):
            return f["iΔ返回网点数LIB"](ob) == 0

        def first_polygon(ob):
            out = ints(8)
            f["ΔΔrna_MeshPoly_vertices_get"](ob, out)
            return untouched(out)

        def triangles(ob):
            return f["iΔ收集三角面点ξLIB"](ob) == 0

        def shortest(ob):
            out = ints(2)
            f["GetShortestFacesF"](ob, 0, 0, line, 2, 10.0, out)
            return untouched(out)

        def repair(ob):
            previous, current = floats(3), (c.c_float * 3)()
            f["RepairFrontBackLinesCrossF"](ob, 0, 2, line, (c.c_int * 2)(2, 2), True, previous, current)
            return untouched(previous) and list(current) == [0, 0, 0]

        def centres(ob):
            a, b = floats(30), floats(30)
            f["ΔΔΔ收集面位法"](ob, False, True, -1, a, b)
            return untouched(a, b)

        def lengths(ob):
            a, b = floats(30), floats(30)
            return f["fΔΔ收集面边长毛点序毛长"](ob, 3, 0, -1, True, a, b) == -1.0 and untouched(a, b)

        def frames(base, shape, curve):
            v, d, n, p = floats(200), floats(30), floats(30), ints(400)
            return not f["bΔΔ收集面法Γ样条矩阵"](None, base, shape, 1.0, curve, 0, 0, -1, v, p, d, n) \
                and untouched(v, d, n, p)

        return [
            ("iΔ返回网点数LIB", count), ("ΔΔrna_MeshPoly_vertices_get", first_polygon),
            ("iΔ收集三角面点ξLIB", triangles), ("GetShortestFacesF", shortest),
            ("RepairFrontBackLinesCrossF", repair), ("ΔΔΔ收集面位法", centres),
            ("fΔΔ收集面边长毛点序毛长", lengths),
            ("bΔΔ收集面法Γ样条矩阵", lambda ob: frames(ob, scene.grid(), scene.curve_object())),
            ("bΔΔ收集面法Γ样条矩阵", lambda ob: frames(scene.grid(), ob, scene.curve_object())),
        ]

    def test_objects_that_are_not_mesh_objects(self):
        scene = Scene()
        for name, call in self.object_calls(scene):
            for what, ob, message in scene.wrong_objects():
                self.expect_refused(name, what, message, lambda: call(ob))

    def test_broken_polygons(self):
        scene = Scene()
        for name, call in self.object_calls(scene):
            if name == "iΔ返回网点数LIB":
                continue  # reads no polygon
            for what, damage, message in DAMAGES:
                ob = scene.grid(damage)
                self.expect_refused(name, what, message, lambda: call(ob))

    def test_face_frames_with_a_mesh_object_as_the_curve_object(self):
        scene = Scene()
        f = self.f

        def frames():
            v, d, n, p = floats(200), floats(30), floats(30), ints(400)
            result = f["bΔΔ收集面法Γ样条矩阵"](None, scene.grid(), scene.grid(), 1.0, scene.grid(), 0, 0, -1,
                                            v, p, d, n)
            return not result and untouched(v, d, n, p)

        self.expect_refused("bΔΔ收集面法Γ样条矩阵", "mesh object", b"is not a curve, surface or text object",
                            frames)

    def test_polygon_measures(self):
        scene = Scene()
        f = self.f
        for what, damage, message in DAMAGES:
            ob = scene.grid(damage)
            me = c.c_uint64.from_address(ob + OBJECT_DATA).value
            verts, last = field(me, "mvert"), field(me, "mpoly") + 24

            def normal():
                out = floats(3)
                f["Δ求面法线LIB"](me, verts, last, out)
                return untouched(out)

            def zero(export):
                return lambda: list(f[export](me, verts, last).xyz()) == [0, 0, 0]

            for name, call in [("Δ求面法线LIB", normal), ("vΔ求面位LIB", zero("vΔ求面位LIB")),
                               ("vΔΔ求面x方向", zero("vΔΔ求面x方向"))]:
                self.expect_refused(name, what, message, call)
        self.expect_refused("Δ求面法线LIB", "its object as the mesh", b"mesh is object OBGrid",
                            lambda: f["Δ求面法线LIB"](ob, verts, last, floats(3)) or True)

    def test_curve_listing_of_an_object(self):
        scene = Scene()
        ob = scene.curve_object()
        self.expect_refused("ΔΔtest_squawa", "its object", b"curve is object OBCurve",
                            lambda: self.f["ΔΔtest_squawa"](ob) or True)


if __name__ == "__main__":
    unittest.main()
