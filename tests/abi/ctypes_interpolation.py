"""Frame-by-frame interpolation, the shape-key blend and the node highlight, called through ctypes
as the add-on's frame handler calls them, on Blender-layout data built in Python."""
import ctypes as c
import math
import struct
import unittest

import clib_ctypes as clib
from clib_ctypes import gbk
from ctypes_hierarchy import Scene

F = c.POINTER(c.c_float)

OBJECT_TYPE, OBJECT_PARENT, OBJECT_DATA, OBJECT_PROPERTIES = 136, 216, 296, 112
OBJECT_LOC, OBJECT_SIZE, OBJECT_ROT, OBJECT_OBMAT, OBJECT_PARENTINV = 464, 500, 536, 624, 688
NODE_SIZE, NODE_PROP, NODE_FLAG, NODE_COLOR, NODE_LABEL = 472, 24, 168, 188, 320
SOCKET_SIZE, SOCKET_DEFAULT_VALUE = 352, 256
IDP_SIZE, IDP_TYPE, IDP_SUBTYPE, IDP_NAME, IDP_DATA, IDP_GROUP_FIRST, IDP_VAL, IDP_LEN = 128, 16, 17, 20, 88, 96, 112, 120
IDP_INT, IDP_ARRAY, IDP_FLOAT, IDP_GROUP, IDP_DOUBLE, IDP_IDPARRAY = 1, 5, 2, 6, 8, 9
MESH_SIZE, MESH_KEY, CURVE_SIZE, CURVE_KEY = 1416, 144, 528, 192
KEY_SIZE, KEY_REFKEY, KEY_BLOCK = 224, 128, 176
KEYBLOCK_SIZE, KEYBLOCK_TOTELEM, KEYBLOCK_DATA = 184, 32, 40
SCREEN_SIZE, SCREEN_AREABASE = 240, 152
AREA_SIZE, AREA_SPACETYPE, AREA_DO_REFRESH, AREA_REGIONBASE = 160, 72, 80, 112
REGION_SIZE, REGION_DRAWRCT, REGION_TYPE, REGION_DO_DRAW = 384, 192, 214, 228
CUSTOM_COLOR = 0x8000
IDENTITY = [[1, 0, 0, 0], [0, 1, 0, 0], [0, 0, 1, 0], [0, 0, 0, 1]]


def floats(*values):
    return (c.c_float * len(values))(*values)


def put(address, fmt, *values):
    struct.pack_into("<" + fmt, (c.c_char * struct.calcsize("<" + fmt)).from_address(address), 0, *values)


def get(address, fmt):
    return list(struct.unpack("<" + fmt, c.string_at(address, struct.calcsize("<" + fmt))))


def word(address, value):
    c.c_void_p.from_address(address).value = value


def matrix(address):
    values = get(address, "16f")
    return [values[4 * r : 4 * r + 4] for r in range(4)]


def set_matrix(address, rows):
    put(address, "16f", *[v for row in rows for v in row])


def translation(x, y, z):
    return [[1, 0, 0, 0], [0, 1, 0, 0], [0, 0, 1, 0], [x, y, z, 1]]


def link(addresses, base):
    """Chains records (next at 0, prev at 8) and points the ListBase at base to them."""
    for a, b in zip(addresses, addresses[1:]):
        word(a, b)
        word(b + 8, a)
    if addresses:
        word(base, addresses[0])
        word(base + 8, addresses[-1])


def f32(value):
    return struct.unpack("<f", struct.pack("<f", value))[0]


def euler(x, y, z):
    """The rotation matrix of the angles with float sines and cosines and double products."""
    f = f32
    cx, sx, cy, sy, cz, sz = [f(g(f(a))) for a in (x, y, z) for g in (math.cos, math.sin)]
    rows = [
        [cy * cz, cy * sz, -sy],
        [sy * sx * cz - cx * sz, sy * sx * sz + cx * cz, cy * sx],
        [sy * cx * cz + sx * sz, sy * cx * sz - sx * cz, cy * cx],
    ]
    return [[f(v) for v in row] for row in rows]


class Memory:
    """Zeroed Blender records that live as long as the test."""

    def __init__(self):
        self.keep = []

    def record(self, size):
        buffer = c.create_string_buffer(size)
        self.keep.append(buffer)
        return c.addressof(buffer)

    def prop(self, kind, name, subtype=0):
        address = self.record(IDP_SIZE)
        put(address + IDP_TYPE, "bb", kind, subtype)
        raw = name.encode()
        c.memmove(address + IDP_NAME, raw, len(raw))
        return address

    def group(self, name, members):
        address = self.prop(IDP_GROUP, name)
        link(members, address + IDP_GROUP_FIRST)
        put(address + IDP_LEN, "i", len(members))
        return address

    def int_prop(self, name, value):
        address = self.prop(IDP_INT, name)
        put(address + IDP_VAL, "i", value)
        return address

    def array(self, name, subtype, fmt, values):
        address = self.prop(IDP_ARRAY, name, subtype)
        data = self.record(struct.calcsize("<" + fmt * len(values)))
        put(data, fmt * len(values), *values)
        word(address + IDP_DATA, data)
        put(address + IDP_LEN, "i", len(values))
        return address

    def collection(self, name, fill):
        """An array of properties whose elements (contiguous records) are set up by fill(address, i)."""
        count = len(fill)
        address = self.prop(IDP_IDPARRAY, name)
        elements = self.record(IDP_SIZE * max(count, 1))
        for i, make in enumerate(fill):
            make(elements + IDP_SIZE * i)
        word(address + IDP_DATA, elements)
        put(address + IDP_LEN, "i", count)
        return address

    def group_element(self, members):
        def make(address):
            put(address + IDP_TYPE, "b", IDP_GROUP)
            link(members, address + IDP_GROUP_FIRST)
            put(address + IDP_LEN, "i", len(members))

        return make

    def double3_element(self, point):
        def make(address):
            put(address + IDP_TYPE, "bb", IDP_ARRAY, IDP_DOUBLE)
            data = self.record(24)
            put(data, "3d", *point)
            word(address + IDP_DATA, data)
            put(address + IDP_LEN, "i", 3)

        return make


class Exports(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        lib = clib.load()
        cls.psr = clib.export(
            lib, "ΔΔPSR插值", c.c_int, c.c_void_p, c.c_int, c.c_int, c.c_void_p, c.c_void_p, c.c_int, c.c_int,
            c.c_int, c.c_bool, c.c_bool, c.c_bool, F, F, c.c_int, c.c_void_p, c.c_char_p, F)
        cls.psr3 = clib.export(
            lib, "ΔΔPSR插值3", c.c_int, c.c_void_p, c.c_int, c.c_int, c.c_int, c.c_bool, F, F, F, F, F, F, c.c_int,
            c.c_void_p, c.c_void_p, c.c_void_p)
        cls.shape = clib.export(
            lib, "ΔΔShapeKey插值", None, c.c_int, c.c_int, c.c_int, c.c_int, c.c_int, c.c_bool, c.c_wchar_p,
            c.c_wchar_p, c.c_void_p)
        cls.highlight = clib.export(
            lib, "ΔΔ节点渐变色", None, c.c_void_p, c.c_void_p, c.c_float, c.c_float, c.c_bool, c.c_void_p)
        cls.clear = clib.export(lib, "ΔΔ清空父子层级GGLIB", None)
        cls.build = clib.export(lib, "ΔΔ场景建立父子LIB", None, c.c_void_p)
        cls.nest = clib.export(lib, "ΔΔ再建父子嵌套关系", None)

    def setUp(self):
        self.memory = Memory()
        clib.standard_output_of(self.clear)

    def tearDown(self):
        clib.standard_output_of(self.clear)

    def assertRowsAlmostEqual(self, got, expected, places=5):
        for row_got, row_expected in zip(got, expected):
            for a, b in zip(row_got, row_expected):
                self.assertAlmostEqual(a, b, places=places)


class Channel(Exports):
    def new_object(self, size=(1, 1, 1)):
        address = self.memory.record(1440)
        set_matrix(address + OBJECT_OBMAT, IDENTITY)
        set_matrix(address + OBJECT_PARENTINV, IDENTITY)
        put(address + OBJECT_SIZE, "3f", *size)
        return address

    def channel(self, ob, frame, start, end, kind=b"P", total=10, start_frame=0, exponent=2, hold=False,
                cache=False, node=None, segments=(0, 0)):
        four = len(start) == 4
        result = floats(*[-99.0] * 4)
        out = clib.standard_output_of(lambda: self.psr(
            None, segments[0], segments[1], node, ob, frame, total, start_frame, four, hold, cache,
            floats(*start), floats(*end), exponent, None, kind, result))
        return list(result), out

    def test_ease_tables_of_the_exponents_and_an_odd_total(self):
        tables = [
            (10, 1, [0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10]),
            (10, 2, [0, 0.2, 0.8, 1.8, 3.2, 5, 6.8, 8.2, 9.2, 9.8, 10]),
            (10, 3, [0, 0.04, 0.32, 1.08, 2.56, 5, 7.44, 8.92, 9.68, 9.96, 10]),
            (5, 2, [0, 0.8, 2.8, 6.8, 9.2, 10]),
        ]
        for total, exponent, values in tables:
            for e, expected in enumerate(values):
                with self.subTest(total=total, exponent=exponent, e=e):
                    ob = self.new_object()
                    result, _ = self.channel(ob, 40 + e, (0, 0, 0), (10, 0, 0), total=total, start_frame=40,
                                             exponent=exponent)
                    self.assertAlmostEqual(result[0], expected, places=5)
                    self.assertEqual(result[3], -99.0)
                    self.assertAlmostEqual(get(ob + OBJECT_LOC, "f")[0], expected, places=5)

    def test_the_last_frame_is_exactly_the_end_value(self):
        for total in (10, 7, 0):
            ob = self.new_object()
            result, _ = self.channel(ob, total, (0.1, 0.2, 0.3), (0.7, -0.9, 0.3), total=total)
            self.assertEqual(result[:3], list(floats(0.7, -0.9, 0.3)))

    def test_frames_outside_the_node_hold_its_ends(self):
        ob = self.new_object()
        self.assertEqual(self.channel(ob, 3, (1, 2, 3), (11, 2, 3), start_frame=10)[0][:3], [1, 2, 3])
        self.assertEqual(self.channel(ob, 90, (1, 2, 3), (11, 2, 3), start_frame=10)[0][:3], [11, 2, 3])

    def test_no_difference_reports_the_start_and_moves_nothing(self):
        ob = self.new_object()
        result, out = self.channel(ob, 3, (4, 5, 6), (4, 5, 6))
        self.assertEqual(result[:3], [4, 5, 6])
        self.assertEqual(get(ob + OBJECT_LOC, "3f"), [0, 0, 0])
        self.assertEqual(out, b"")

    def scene_with_child(self, child_loc=(1, 2, 3)):
        scene = Scene(["Parent", "Child"], {"Child": "Parent"})
        self.memory.keep.append(scene)
        parent, child = scene.address("Parent"), scene.address("Child")
        for ob in (parent, child):
            set_matrix(ob + OBJECT_OBMAT, IDENTITY)
            set_matrix(ob + OBJECT_PARENTINV, IDENTITY)
            put(ob + OBJECT_SIZE, "3f", 1, 1, 1)
        put(child + OBJECT_LOC, "3f", *child_loc)
        clib.standard_output_of(lambda: self.build(c.addressof(scene.context)))
        return scene, parent, child

    def test_hold_keeps_the_object_and_recomputes_the_children(self):
        scene, parent, child = self.scene_with_child()
        set_matrix(parent + OBJECT_OBMAT, translation(5, 0, 0))
        result, _ = self.channel(parent, 3, (7, 8, 9), (0, 0, 0), hold=True)
        self.assertEqual(result[:3], [7, 8, 9])
        self.assertEqual(matrix(parent + OBJECT_OBMAT), translation(5, 0, 0))
        self.assertEqual(matrix(child + OBJECT_OBMAT), translation(6, 2, 3))

    def test_location_under_a_translated_parent(self):
        scene, parent, child = self.scene_with_child(child_loc=(0, 0, 0))
        set_matrix(parent + OBJECT_OBMAT, translation(5, 0, 0))
        self.channel(child, 10, (0, 0, 0), (1, 2, 3))
        self.assertEqual(matrix(child + OBJECT_OBMAT)[3], [6, 2, 3, 1])
        self.assertEqual(get(child + OBJECT_LOC, "3f"), [1, 2, 3])

    def test_moving_the_parent_carries_the_child_and_a_reparented_child_is_left_alone(self):
        scene, parent, child = self.scene_with_child()
        self.channel(parent, 10, (0, 0, 0), (4, 0, 0))
        self.assertEqual(matrix(child + OBJECT_OBMAT), translation(5, 2, 3))
        word(child + OBJECT_PARENT, None)  # reparented since the registry was built
        set_matrix(child + OBJECT_OBMAT, IDENTITY)
        self.channel(parent, 10, (0, 0, 0), (8, 0, 0))
        self.assertEqual(matrix(child + OBJECT_OBMAT), IDENTITY)
        self.assertEqual(matrix(parent + OBJECT_OBMAT)[3], [8, 0, 0, 1])

    def test_rotation_with_a_non_uniform_size_scales_axis_row_zero(self):
        ob = self.new_object(size=(2, 1, 1))
        set_matrix(ob + OBJECT_OBMAT, translation(7, 8, 9))
        self.channel(ob, 10, (0, 0, 0), (0.3, -0.5, 1.2), kind=b"R")
        rows = euler(0.3, -0.5, 1.2)
        got = matrix(ob + OBJECT_OBMAT)
        self.assertEqual(got[0][:3], [2 * v for v in rows[0]])
        self.assertEqual(got[1][:3], rows[1])
        self.assertEqual(got[2][:3], rows[2])
        self.assertEqual(got[3], [7, 8, 9, 1])
        self.assertEqual(get(ob + OBJECT_ROT, "3f"), list(floats(0.3, -0.5, 1.2)))

    def test_scale_rescales_the_unit_axis_rows_and_keeps_the_translation(self):
        ob = self.new_object()
        set_matrix(ob + OBJECT_OBMAT, [[0, 2, 0, 0], [-2, 0, 0, 0], [0, 0, 2, 0], [7, 8, 9, 1]])
        result, _ = self.channel(ob, 10, (1, 1, 1), (1, 3, 0.5), kind=b"S")
        self.assertEqual(matrix(ob + OBJECT_OBMAT), [[0, 1, 0, 0], [-3, 0, 0, 0], [0, 0, 0.5, 0], [7, 8, 9, 1]])
        self.assertEqual(get(ob + OBJECT_SIZE, "3f"), [1, 3, 0.5])

    def cache_node(self, location_moments, location_curve, rotation_moments=(), rotation_curve=()):
        m = self.memory

        def moments(name, values):
            return m.collection(name, [m.group_element([m.int_prop("idx", v)]) for v in values])

        def curve(name, member, points):
            return m.collection(name, [m.group_element([m.array(member, IDP_FLOAT, "f", p)]) for p in points])

        members = [moments("cp缓存时刻索loc", location_moments), curve("cp缓存曲线loc", "fvp3缓存loc", location_curve),
                   moments("cp缓存时刻索euler", rotation_moments),
                   curve("cp缓存曲线euler", "fvp3缓存euler", rotation_curve)]
        node = m.record(NODE_SIZE)
        word(node + NODE_PROP, m.group("", members))
        return node

    def test_cache_mode_reads_element_moment_minus_one_plus_elapsed(self):
        ramp = [(p, 10 * p, 100 * p) for p in range(40)]
        node = self.cache_node([1, 21], ramp, [1, 11], ramp)
        ob = self.new_object()
        result, out = self.channel(ob, 34, (0, 0, 0), (1, 1, 1), total=8, start_frame=30, cache=True, node=node,
                                   segments=(1, 0))
        self.assertEqual(result[:3], [24, 240, 2400])
        self.assertEqual(matrix(ob + OBJECT_OBMAT)[3], [24, 240, 2400, 1])
        self.assertEqual(out, b"")
        result, _ = self.channel(ob, 32, (0, 0, 0), (1, 1, 1), kind=b"R", total=8, start_frame=30, cache=True,
                                 node=node, segments=(0, 1))
        self.assertEqual(result[:3], [12, 120, 1200])
        self.assertEqual(get(ob + OBJECT_ROT, "3f"), [12, 120, 1200])

    def test_cache_mode_stops_on_segment_minus_one_and_a_missing_point(self):
        node = self.cache_node([1, 21], [(0, 0, 0)] * 22)
        ob = self.new_object()
        result, out = self.channel(ob, 3, (0, 0, 0), (1, 1, 1), cache=True, node=node, segments=(-1, 0))
        self.assertEqual(out, gbk("ip从开始第几个loc==-1 "))
        self.assertEqual(result[0], -99.0)
        result, out = self.channel(ob, 4, (0, 0, 0), (1, 1, 1), cache=True, node=node, segments=(1, 0))
        self.assertEqual(out, gbk("没有  fvp3缓存loc 属性  0   i=21    \n"))
        self.assertEqual(matrix(ob + OBJECT_OBMAT), IDENTITY)


class TwoChannels(Exports):
    def test_location_and_rotation_together_into_the_object_and_three_sockets(self):
        m = self.memory
        ob = m.record(1440)
        put(ob + OBJECT_SIZE, "3f", 1, 3, 1)
        sockets, values = [], []
        for _ in range(3):
            socket, value = m.record(SOCKET_SIZE), m.record(24)
            put(value + 4, "3f", -9, -9, -9)
            word(socket + SOCKET_DEFAULT_VALUE, value)
            sockets.append(socket)
            values.append(value)
        one = floats(1, 1, 1)
        self.psr3(ob, 23, 10, 20, False, floats(1, 2, 3), floats(11, 2, -7), floats(0, 0, 0), floats(1, 0.5, -2),
                  one, one, 2, *sockets)
        loc = get(ob + OBJECT_LOC, "3f")
        for got, expected in zip(loc, (2.8, 2, 1.2)):
            self.assertAlmostEqual(got, expected, places=5)
        rot = get(ob + OBJECT_ROT, "3f")
        rows = euler(*rot)
        got = matrix(ob + OBJECT_OBMAT)
        self.assertEqual(got[0][:3], rows[0])
        self.assertEqual(got[1][:3], [f32(3 * v) for v in rows[1]])
        self.assertEqual(got[3][:3], loc)
        self.assertEqual(get(values[0] + 4, "3f"), loc)
        self.assertEqual(get(values[1] + 4, "3f"), rot)
        self.assertEqual(get(values[2] + 4, "3f"), rot)

    def test_a_node_without_frames_gives_the_end_value_not_nan(self):
        ob = self.memory.record(1440)
        one = floats(1, 1, 1)
        sockets = []
        for _ in range(3):
            socket, value = self.memory.record(SOCKET_SIZE), self.memory.record(24)
            word(socket + SOCKET_DEFAULT_VALUE, value)
            sockets.append(socket)
        self.psr3(ob, 20, 0, 20, False, floats(0, 0, 0), floats(4, 5, 6), floats(0, 0, 0), floats(0, 0, 0.5),
                  one, one, 2, *sockets)
        self.assertEqual(get(ob + OBJECT_LOC, "3f"), [4, 5, 6])
        self.assertFalse(any(math.isnan(v) for row in matrix(ob + OBJECT_OBMAT) for v in row))


class ShapeKeyBlend(Exports):
    FROM = [(0, 0, 0), (1, 2, 3), (-4, 0, 8)]
    TO = [(10, 0, -10), (1, 2, 3), (4, 4, 0)]

    def shaped_object(self, kind, stride, count=3, fourth=0.25):
        m = self.memory
        ob = m.record(1440)
        put(ob + OBJECT_TYPE, "h", kind)
        data = m.record(MESH_SIZE if kind == 1 else CURVE_SIZE)
        word(ob + OBJECT_DATA, data)
        key = m.record(KEY_SIZE)
        word(data + (MESH_KEY if kind == 1 else CURVE_KEY), key)
        blocks = []
        for _ in range(2):
            block = m.record(KEYBLOCK_SIZE)
            points = m.record(4 * stride * count)
            put(points, "%df" % (stride * count), *([-7, -7, -7, fourth][:stride] * count))
            word(block + KEYBLOCK_DATA, points)
            put(block + KEYBLOCK_TOTELEM, "i", count)
            blocks.append(block)
        link(blocks, key + KEY_BLOCK)
        word(key + KEY_REFKEY, blocks[0])

        def shape(name, points):
            return m.collection(name, [m.double3_element(p) for p in points])

        shapes = m.group("CURVE" if kind == 2 else "MESH", [shape("起点", self.FROM), shape("终点", self.TO)])
        word(ob + OBJECT_PROPERTIES, m.group("", [m.group("SHAPEKEY", [shapes])]))
        return ob, c.c_void_p.from_address(blocks[1] + KEYBLOCK_DATA).value

    def test_mesh_points_halfway_and_at_both_ends(self):
        ob, data = self.shaped_object(1, 3)
        for frame, share in ((105, 0.5), (110, 1.0), (100, 0.0)):
            out = clib.standard_output_of(lambda: self.shape(3, frame, 10, 100, 2, False, "起点", "终点", ob))
            got = get(data, "9f")
            for i in range(3):
                for j in range(3):
                    a, b = self.FROM[i][j], self.TO[i][j]
                    self.assertAlmostEqual(got[3 * i + j], a + share * (b - a), places=5)
            self.assertEqual(out, b"")

    def test_curve_points_keep_their_fourth_float(self):
        ob, data = self.shaped_object(2, 4)
        self.shape(3, 110, 10, 100, 2, False, "起点", "终点", ob)
        got = get(data, "12f")
        self.assertEqual([got[4 * i + 3] for i in range(3)], [0.25] * 3)
        self.assertEqual([got[4 * i : 4 * i + 3] for i in range(3)], [list(p) for p in self.TO])

    def test_skip_and_an_unknown_name_leave_the_block_alone(self):
        ob, data = self.shaped_object(1, 3)
        self.shape(3, 105, 10, 100, 2, True, "起点", "终点", ob)
        self.shape(3, 105, 10, 100, 2, False, "起点", "不在", ob)
        self.assertEqual(get(data, "9f"), [-7] * 9)

    def test_a_count_beyond_the_key_block_is_cut_and_reported(self):
        ob, data = self.shaped_object(1, 3)
        err = clib.standard_error_of(lambda: self.shape(1000, 110, 10, 100, 2, False, "起点", "终点", ob))
        self.assertEqual(get(data, "9f"), [v for p in self.TO for v in p])
        self.assertEqual(err.count(b"\n"), 1)


class Highlight(Exports):
    def node(self, flag=0):
        node = self.memory.record(NODE_SIZE)
        put(node + NODE_FLAG, "i", flag)
        c.memmove(node + NODE_LABEL, b"Walk", 4)
        return node

    def screen(self, areas):
        """areas: (spacetype, [region types]) in order; returns the screen, areas and regions."""
        m = self.memory
        screen = m.record(SCREEN_SIZE)
        area_addresses, regions = [], []
        for spacetype, region_types in areas:
            area = m.record(AREA_SIZE)
            put(area + AREA_SPACETYPE, "b", spacetype)
            own = []
            for regiontype in region_types:
                region = m.record(REGION_SIZE)
                put(region + REGION_TYPE, "h", regiontype)
                put(region + REGION_DO_DRAW, "h", 2)
                put(region + REGION_DRAWRCT, "4i", 1, 2, 3, 4)
                own.append(region)
            link(own, area + AREA_REGIONBASE)
            area_addresses.append(area)
            regions.append(own)
        link(area_addresses, screen + SCREEN_AREABASE)
        return screen, area_addresses, regions

    def test_periods_of_the_lengths(self):
        for length, period in ((8, 2), (30, 3), (50, 10), (120, 6), (400, 10)):
            with self.subTest(length=length):
                node, once = self.node(), c.c_char(b"\x01")
                lit = []
                for frame in range(1, 2 * period + 2):
                    clib.standard_output_of(lambda: self.highlight(None, node, frame, length, False, c.addressof(once)))
                    if get(node + NODE_FLAG, "i")[0] & CUSTOM_COLOR:
                        lit.append(frame)
                        clib.standard_output_of(lambda: self.highlight(None, node, frame, length, True, None))
                self.assertEqual(lit, [1, period + 1, 2 * period + 1] if period > 1 else [])
                self.assertEqual(once.value, b"\x00")
                self.assertEqual(get(node + NODE_COLOR, "3f"), [1, 1, 0])

    def test_switching_on_prints_the_flags(self):
        node, once = self.node(0x2), c.c_char(b"\x01")
        out = clib.standard_output_of(lambda: self.highlight(None, node, 1, 8, False, c.addressof(once)))
        self.assertEqual(out, gbk(" 未激活节点  2   32770 \n"))

    def test_switching_off_redraws_the_node_editors_main_region(self):
        screen, areas, regions = self.screen([(1, [0]), (16, [1, 0]), (16, [0])])
        node = self.node(CUSTOM_COLOR | 1)
        out = clib.standard_output_of(lambda: self.highlight(screen, node, 1, 10, True, None))
        self.assertEqual(out, gbk("无色      Walk   1  32769   1  \n"))
        self.assertEqual(get(node + NODE_FLAG, "i"), [1])
        self.assertEqual(get(regions[1][1] + REGION_DO_DRAW, "h"), [1])
        self.assertEqual(get(regions[1][1] + REGION_DRAWRCT, "4i"), [0, 0, 0, 0])
        self.assertEqual(get(regions[1][0] + REGION_DO_DRAW, "h"), [2])
        self.assertEqual(get(regions[0][0] + REGION_DO_DRAW, "h"), [2])
        self.assertEqual(get(regions[2][0] + REGION_DO_DRAW, "h"), [2])

    def test_a_node_editor_without_main_region_is_refreshed_and_a_screen_without_one_untouched(self):
        screen, areas, regions = self.screen([(16, [1]), (16, [0])])
        clib.standard_output_of(lambda: self.highlight(screen, self.node(CUSTOM_COLOR), 1, 10, True, None))
        self.assertEqual(get(areas[0] + AREA_DO_REFRESH, "h"), [1])
        self.assertEqual(get(regions[1][0] + REGION_DO_DRAW, "h"), [1])

        plain, plain_areas, plain_regions = self.screen([(1, [0])])
        node = self.node(CUSTOM_COLOR)
        clib.standard_output_of(lambda: self.highlight(plain, node, 1, 10, True, None))
        self.assertEqual(get(node + NODE_FLAG, "i"), [0])
        self.assertEqual(get(plain_areas[0] + AREA_DO_REFRESH, "h"), [0])
        self.assertEqual(get(plain_regions[0][0] + REGION_DO_DRAW, "h"), [2])


if __name__ == "__main__":
    clib.main()
