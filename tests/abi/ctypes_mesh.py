"""The mesh queries as the add-on calls them: Blender data by address, containers by address,
vectors and copies of the triangle list returned by value."""
import ctypes
import math
import unittest

import clib_ctypes as clib

MESH_SIZE, OBJECT_SIZE, OBJECT_TYPE, OBJECT_DATA = 1416, 1440, 136, 296
MESH_OBJECT = 1
MESH_FIELDS = {"mselect": 160, "mpoly": 168, "mloop": 184, "mvert": 232, "medge": 240}
MESH_COUNTS = {"totvert": 1320, "totedge": 1324, "totselect": 1332, "totpoly": 1336, "totloop": 1340}


class MVert(ctypes.Structure):
    _fields_ = [("co", ctypes.c_float * 3), ("no", ctypes.c_short * 3), ("flag", ctypes.c_char), ("bweight", ctypes.c_char)]


class MEdge(ctypes.Structure):
    _fields_ = [("v1", ctypes.c_int), ("v2", ctypes.c_int), ("crease", ctypes.c_char), ("bweight", ctypes.c_char), ("flag", ctypes.c_short)]


class MPoly(ctypes.Structure):
    _fields_ = [("loopstart", ctypes.c_int), ("totloop", ctypes.c_int), ("mat_nr", ctypes.c_short), ("flag", ctypes.c_char), ("pad", ctypes.c_char)]


class MLoop(ctypes.Structure):
    _fields_ = [("v", ctypes.c_int), ("e", ctypes.c_int)]


class MSelect(ctypes.Structure):
    _fields_ = [("index", ctypes.c_int), ("type", ctypes.c_int)]


class Point(ctypes.Structure):
    """卍点: faces, neighbours, ring."""

    _fields_ = [("faces", clib.Container), ("neighbours", clib.Container), ("ring", clib.Container)]


class TestMesh:
    """A mesh object in Blender's layout; polygons' edges derived side by side."""

    def __init__(self, verts, polys, edges=None, selection=()):
        if edges is None:
            edges, seen = [], set()
            for poly in polys:
                for a, b in zip(poly, poly[1:] + poly[:1]):
                    if frozenset((a, b)) not in seen:
                        seen.add(frozenset((a, b)))
                        edges.append((a, b))
        loops = [v for poly in polys for v in poly]
        self.mvert = (MVert * max(len(verts), 1))(*[MVert((ctypes.c_float * 3)(*co)) for co in verts])
        self.medge = (MEdge * max(len(edges), 1))(*[MEdge(a, b) for a, b in edges])
        starts = [sum(len(p) for p in polys[:i]) for i in range(len(polys))]
        self.mpoly = (MPoly * max(len(polys), 1))(*[MPoly(s, len(p)) for s, p in zip(starts, polys)])
        self.mloop = (MLoop * max(len(loops), 1))(*[MLoop(v) for v in loops])
        self.mselect = (MSelect * max(len(selection), 1))(*[MSelect(i, t) for i, t in selection])
        self.mesh = (ctypes.c_char * MESH_SIZE)()
        self.object = (ctypes.c_char * OBJECT_SIZE)()
        for name, offset in MESH_FIELDS.items():
            ctypes.c_void_p.from_buffer(self.mesh, offset).value = ctypes.addressof(getattr(self, name))
        counts = {"totvert": len(verts), "totedge": len(edges), "totselect": len(selection), "totpoly": len(polys), "totloop": len(loops)}
        for name, offset in MESH_COUNTS.items():
            ctypes.c_int.from_buffer(self.mesh, offset).value = counts[name]
        ctypes.c_short.from_buffer(self.object, OBJECT_TYPE).value = MESH_OBJECT
        ctypes.c_void_p.from_buffer(self.object, OBJECT_DATA).value = ctypes.addressof(self.mesh)


def vectors(points):
    """A Vv record over a ctypes array of Vector (the array is kept on the record)."""
    array = (clib.Vector * max(len(points), 1))(*[clib.Vector(*p) for p in points])
    begin = ctypes.addressof(array)
    record = clib.Container(None, begin, begin + 48 * len(points), begin + 48 * len(points))
    record.keep = array
    return record


def int_lists(container):
    """The elements of a vector of Vi, as lists."""
    return [c.items(ctypes.c_int) for c in container.items(clib.Container)]


def release(container, element_lists=0):
    """Frees a container CLIB handed out; element_lists counts the nested lists per element."""
    if element_lists:
        for element in container.items(ctypes.c_char * (32 * element_lists)):
            for k in range(element_lists):
                clib.libc.free(ctypes.c_void_p.from_buffer(element, 32 * k + 8).value)
    clib.libc.free(container.first)


class MeshQueries(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        lib = clib.load()
        P, I = ctypes.c_void_p, ctypes.c_int
        cls.active = clib.export(lib, "iΔΔBKE_mesh_mselect_active_get", I, P, I)
        cls.vertex_count = clib.export(lib, "iΔ返回网点数LIB", I, P)
        cls.first_corners = clib.export(lib, "ΔΔrna_MeshPoly_vertices_get", None, P, ctypes.POINTER(I))
        cls.polygon_index = clib.export(lib, "iΔΔrna_MeshPolygon_index_get", I, P)
        cls.inside = clib.export(lib, "bΔΔ是在多边形内LIB", ctypes.c_bool, ctypes.POINTER(clib.Vector), ctypes.POINTER(clib.Container), ctypes.c_float, ctypes.c_bool)
        cls.inside_flag_word = ctypes.CFUNCTYPE(ctypes.c_bool, ctypes.POINTER(clib.Vector), ctypes.POINTER(clib.Container), ctypes.c_float, ctypes.c_int)(ctypes.cast(cls.inside, ctypes.c_void_p).value)
        cls.normal = clib.export(lib, "Δ求面法线LIB", None, P, P, P, ctypes.POINTER(ctypes.c_float))
        cls.list_normal = clib.export(lib, "vΔ求面法线LIB", clib.Vector, ctypes.POINTER(clib.Container))
        cls.centre = clib.export(lib, "vΔ求面位LIB", clib.Vector, P, P, P)
        cls.direction = clib.export(lib, "vΔΔ求面x方向", clib.Vector, P, P, P)
        cls.corners = clib.export(lib, "Δ收集面点ξLIB", None, P, ctypes.POINTER(clib.Container))
        cls.triangulate = clib.export(lib, "iΔ收集三角面点ξLIB", I, P)
        cls.triangles = clib.export(lib, "VΔΔ得V三角面序Vi面点ξtempLIBGLIB", clib.Container)
        cls.positions = clib.export(lib, "VΔΔ得V三角面序v面位tempLIBGLIB", clib.Container)
        cls.links = clib.export(lib, "ΔΔ收集连点点面LIB", None, P, ctypes.POINTER(clib.Container))

    def test_selection_and_first_polygon(self):
        m = TestMesh([(0, 0, 0)] * 10, [[3, 8, 9, 4]], selection=[(5, 2), (3, 1)])
        self.assertEqual(self.active(ctypes.addressof(m.mesh), 1), 3)
        self.assertEqual(self.active(ctypes.addressof(m.mesh), 2), -1)
        self.assertEqual(self.vertex_count(ctypes.addressof(m.object)), 10)
        out = (ctypes.c_int * 4)()
        printed = clib.standard_output_of(lambda: self.first_corners(ctypes.addressof(m.object), out))
        self.assertEqual(list(out), [3, 8, 9, 4])
        self.assertEqual(printed, "".join("面点ξ为=  %d \n" % v for v in (3, 8, 9, 4)).encode("gbk"))
        self.assertEqual(self.polygon_index(ctypes.addressof(m.object)), 0)

    def test_point_in_polygon(self):
        square = vectors([(0, 0, 0), (1, 0, 0), (1, 1, 0), (0, 1, 0)])
        corner_l = vectors([(0, 0, 0), (2, 0, 0), (2, 1, 0), (1, 1, 0), (1, 2, 0), (0, 2, 0)])
        self.assertTrue(self.inside(clib.Vector(0.5, 0.5, 0), square, 0.001, True))
        self.assertFalse(self.inside(clib.Vector(1.5, 0.5, 0), square, 0.001, True))
        self.assertTrue(self.inside(clib.Vector(0.9, 0.9, 5), square, 0.001, False))
        self.assertTrue(self.inside(clib.Vector(1.5, 1.5, 0), corner_l, 0.001, False))
        self.assertFalse(self.inside(clib.Vector(1.5, 1.5, 0), corner_l, 0.001, True))
        plane_x2 = vectors([(2, 0, 0), (2, 1, 0), (2, 1, 1), (2, 0, 1)])
        plane_y2 = vectors([(0, 2, 0), (1, 2, 0), (1, 2, 1), (0, 2, 1)])
        self.assertTrue(self.inside(clib.Vector(7, 0.5, 0.5), plane_x2, 0.001, True))
        self.assertFalse(self.inside(clib.Vector(2, 0.5, 1.5), plane_x2, 0.001, True))
        self.assertTrue(self.inside(clib.Vector(0.5, 9, 0.5), plane_y2, 0.001, True))
        self.assertFalse(self.inside(clib.Vector(1.5, 2, 0.5), plane_y2, 0.001, True))

    def test_exact_flag_is_read_on_its_low_byte(self):
        corner_l = vectors([(0, 0, 0), (2, 0, 0), (2, 1, 0), (1, 1, 0), (1, 2, 0), (0, 2, 0)])
        missing_corner = clib.Vector(1.5, 1.5, 0)  # inside the box, outside the polygon
        for flag, box_only in [(0, True), (1, False), (2, False), (0xFF, False), (0x100, True), (0x1FE, False)]:
            with self.subTest(flag=hex(flag)):
                self.assertEqual(self.inside_flag_word(missing_corner, corner_l, 0.001, flag), box_only)

    def test_polygon_measurements(self):
        m = TestMesh([(0, 0, 0), (2, 0, 0), (2, 2, 0), (0, 2, 0), (0, 0, 0), (1, 0, 0), (2, 0, 0)], [[0, 1, 2, 3], [4, 5, 6]])
        args = lambda p: (ctypes.addressof(m.mesh), ctypes.addressof(m.mvert), ctypes.addressof(m.mpoly) + 12 * p)
        out = (ctypes.c_float * 3)()
        self.normal(*args(0), out)
        self.assertEqual(list(out), [0, 0, 1])
        self.normal(*args(1), out)
        self.assertEqual(list(out), [0, 0, 0])
        self.assertEqual(self.centre(*args(0)).xyz(), (1, 1, 0))
        self.assertEqual(self.direction(*args(0)).xyz(), (-2, 0, 0))
        self.assertEqual(self.list_normal(vectors([(0, 0, 0), (1, 0, 0), (0, 1, 0)])).xyz(), (0, 0, 1))
        self.assertEqual(self.list_normal(vectors([(0, 0, 0), (1, 0, 0), (1, 1, 0), (0, 1, 0), (0, 0, 9)])).xyz(), (0, 0, 1))
        self.assertTrue(all(math.isnan(c) for c in self.list_normal(vectors([(0, 0, 0), (1, 0, 0), (2, 0, 0), (3, 0, 0)])).xyz()))

    def test_normals_beyond_four_corners_and_below_three(self):
        m = TestMesh([(3, 0, 0), (3, 2, 0), (3, 2, 1), (3, 1, 2), (3, 0, 1), (0, 0, 0), (1, 0, 0), (2, 0, 0), (3, 0, 0), (4, 0, 0)],
                     [[0, 1, 2, 3, 4], [5, 6, 7, 8, 9], [5, 6]])
        out = (ctypes.c_float * 3)()
        for polygon, expected in [(0, [1, 0, 0]), (1, [0, 0, 1]), (2, [0, 0, 1])]:
            with self.subTest(polygon=polygon):
                self.normal(ctypes.addressof(m.mesh), ctypes.addressof(m.mvert), ctypes.addressof(m.mpoly) + 12 * polygon, out)
                self.assertEqual(list(out), expected)

    def test_point_list_of_two_reports_the_missing_points(self):
        two = vectors([(1, 2, 3), (4, 5, 6)])
        result, printed = clib.result_and_output(lambda: self.list_normal(two).xyz())
        expected = "".join("!!!!! vector 越界  size()= 2  _Pos=  %d    \nvector 是 : struct 卍Vector\n" % i for i in (2, 3))
        self.assertEqual(printed, expected.encode("gbk"))
        self.assertEqual(result, (0, 0, 1))

    def test_triangle_list_and_copies(self):
        m = TestMesh([(0, 0, 0)] * 5, [[0, 1, 2], [1, 3, 4, 2]])
        self.assertEqual(self.triangulate(ctypes.addressof(m.object)), 3)
        self.assertEqual(self.triangulate(ctypes.addressof(m.object)), 3)
        copy = self.triangles()
        self.assertEqual(int_lists(copy), [[0, 1, 2], [1, 3, 4], [1, 4, 2]])
        release(copy, element_lists=1)
        positions = self.positions()
        self.assertEqual((positions.first, positions.last), (None, None))

    def test_corner_lists(self):
        m = TestMesh([(0, 0, 0)] * 6, [[0, 1, 2, 3, 4, 5], [5, 4, 3]])
        out = clib.Container()
        self.corners(ctypes.addressof(m.object), ctypes.byref(out))
        self.assertEqual(int_lists(out), [[0, 1, 2, 3, 4], [5, 4, 3]])
        release(out, element_lists=1)

    def test_corner_lists_overwrite_a_container_the_library_handed_out(self):
        fan = TestMesh([(0, 0, 0)] * 5, [[0, 1, 2], [1, 3, 4, 2]])
        self.triangulate(ctypes.addressof(fan.object))
        out = self.triangles()  # three entries of three corners
        m = TestMesh([(0, 0, 0)] * 7, [[0, 1, 2, 3, 4, 5, 6], [6, 5, 4, 3]])
        self.corners(ctypes.addressof(m.object), ctypes.byref(out))
        self.assertEqual(int_lists(out), [[0, 1, 2, 3, 4], [6, 5, 4, 3]])
        release(out, element_lists=1)

    def test_vertex_links(self):
        m = TestMesh([(0, 0, 0), (1, 0, 0), (1, 1, 0), (0, 1, 0)], [[0, 1, 2, 3]])
        self.triangulate(ctypes.addressof(m.object))
        out = clib.Container()
        self.links(ctypes.addressof(m.object), ctypes.byref(out))
        points = out.items(Point)
        self.assertEqual(len(points), 4)
        self.assertEqual(points[0].neighbours.items(ctypes.c_int), [1, 3])
        self.assertEqual(points[0].ring.items(ctypes.c_int), [1, 2, 3])
        self.assertEqual(points[0].faces.items(ctypes.c_int), [0, 1])
        self.assertEqual(points[3].faces.items(ctypes.c_int), [1])
        release(out, element_lists=3)

    def test_ring_of_vertex_35_is_traced(self):
        # 34 - 35 - 36 - 37 - 38: the ring of 35 reaches 37 through 36, and 37's neighbours.
        m = TestMesh([(0, 0, 0)] * 40, [], edges=[(35, 36), (36, 37), (37, 38), (34, 35)])
        self.triangulate(ctypes.addressof(m.object))
        out = clib.Container()
        for call in range(2):  # the second call replaces what the first wrote
            printed = clib.standard_output_of(lambda: self.links(ctypes.addressof(m.object), ctypes.byref(out)))
            self.assertEqual(printed, ("2 i连点ξ2=37 ViP3.push_back36\n"
                                       "2 i连点ξ2=37 ViP3.push_back38\n"
                                       "i点ξ=35  ViP3.size=4\n"
                                       "----vector ViP3＝ ------------------------\n "
                                       "Vi[ i ] =   34     \n"
                                       "Vi[ i ] =   36     \n"
                                       "Vi[ i ] =   37     \n"
                                       "Vi[ i ] =   38     \n"
                                       "--------------------\n").encode("gbk"))
            points = out.items(Point)
            self.assertEqual(len(points), 40)
            self.assertEqual(points[35].neighbours.items(ctypes.c_int), [36, 34])
            self.assertEqual(points[35].ring.items(ctypes.c_int), [34, 36, 37, 38])
            self.assertEqual(points[35].faces.items(ctypes.c_int), [])
        release(out, element_lists=3)


if __name__ == "__main__":
    clib.main()
