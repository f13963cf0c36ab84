"""The shape-key tools, the brush and the object inspectors as the add-on calls them: mesh objects
with several key blocks built in Blender's layout in Python (and the meshes of the sample .blend
files with key blocks added), custom properties made as Blender makes them."""
import ctypes
import math
import os
import struct
import unittest

import blend_sample
import clib_ctypes as clib
from clib_ctypes import gbk
from ctypes_mesh import TestMesh
from ctypes_prop import IDProperty

P, I, F = ctypes.c_void_p, ctypes.c_int, ctypes.c_float
F3 = F * 3

OBJECT_TYPE, OBJECT_LOC, OBJECT_OBMAT, OBJECT_IMAT = 136, 464, 624, 816
ID_NAME, ID_PROPERTIES = 32, 112
MESH_KEY, CURVE_KEY, CURVE_SIZE = 144, 192, 528
KEY_SIZE, KEY_REFKEY, KEY_ELEMSIZE, KEY_BLOCK = 224, 128, 168, 176
IDP_STRING, IDP_INT, IDP_FLOAT, IDP_ARRAY, IDP_GROUP, IDP_DOUBLE, IDP_IDPARRAY = 0, 1, 2, 5, 6, 8, 9
NULL_GROUP = b"  idp==NULL 0  \n"


class KeyBlock(ctypes.Structure):
    pass


KeyBlock._fields_ = [
    ("next", ctypes.POINTER(KeyBlock)),
    ("prev", ctypes.POINTER(KeyBlock)),
    ("pos", F),
    ("curval", F),
    ("type", ctypes.c_short),
    ("pad0", ctypes.c_char * 2),
    ("relative", ctypes.c_short),
    ("flag", ctypes.c_short),
    ("totelem", I),
    ("uid", I),
    ("data", P),
    ("name", ctypes.c_char * 64),
    ("vgroup", ctypes.c_char * 64),
    ("slidermin", F),
    ("slidermax", F),
]
assert ctypes.sizeof(KeyBlock) == 184 and KeyBlock.data.offset == 40 and KeyBlock.name.offset == 48


def f32(x):
    """x rounded to single precision, as a float (or a key block) holds it."""
    return struct.unpack("<f", struct.pack("<f", x))[0]


def put(buffer, ctype, offset, value):
    ctype.from_buffer(buffer, offset).value = value


def set_name(buffer, code_and_name):
    ctypes.memmove(ctypes.addressof(buffer) + ID_NAME, code_and_name.encode() + b"\0", len(code_and_name.encode()) + 1)


def set_matrix(buffer, offset, rows):
    (F * 16).from_buffer(buffer, offset)[:] = [v for row in rows for v in row]


IDENTITY = [[1, 0, 0, 0], [0, 1, 0, 0], [0, 0, 1, 0], [0, 0, 0, 1]]


class KeyedMesh:
    """A mesh object (TestMesh) named name whose Key holds one block per (name, positions) pair,
    the first the reference key; positions None copies the mesh's coordinates. Every one made is
    kept alive, found again by its object's address with at()."""

    made = {}

    @classmethod
    def at(cls, object_address):
        return cls.made[object_address]

    def __init__(self, verts, polys=(), blocks=(), name="Quad", edges=None):
        self.verts = [tuple(v) for v in verts]
        self.mesh = TestMesh(self.verts, [list(p) for p in polys], edges=edges)
        self.object = ctypes.addressof(self.mesh.object)
        put(self.mesh.object, ctypes.c_short, OBJECT_TYPE, 1)
        set_name(self.mesh.object, "OB" + name)
        set_name(self.mesh.mesh, "ME" + name)
        set_matrix(self.mesh.object, OBJECT_OBMAT, IDENTITY)
        set_matrix(self.mesh.object, OBJECT_IMAT, IDENTITY)
        self.blocks, self.data, self.keep = [], [], []
        KeyedMesh.made[self.object] = self
        if blocks:
            self.key = (ctypes.c_char * KEY_SIZE)()
            set_name(self.key, "KEKey")
            put(self.key, ctypes.c_int, KEY_ELEMSIZE, 12)
            put(self.mesh.mesh, P, MESH_KEY, ctypes.addressof(self.key))
            for block_name, positions in blocks:
                self.add_block(block_name, self.verts if positions is None else positions)

    def add_block(self, name, positions):
        block = KeyBlock(name=name.encode(), totelem=len(positions))
        data = (F * max(3 * len(positions), 1))(*[v for p in positions for v in p])
        block.data = ctypes.addressof(data)
        if self.blocks:
            block.prev = ctypes.pointer(self.blocks[-1])
            self.blocks[-1].next = ctypes.pointer(block)
        else:
            put(self.key, P, KEY_REFKEY, ctypes.addressof(block))
        self.blocks.append(block)
        self.data.append(data)
        P.from_buffer(self.key, KEY_BLOCK).value = ctypes.addressof(self.blocks[0])
        P.from_buffer(self.key, KEY_BLOCK + 8).value = ctypes.addressof(block)
        return block

    def block_address(self, index):
        return ctypes.addressof(self.blocks[index])

    def positions(self, index):
        data = self.data[index]
        return [tuple(data[3 * i : 3 * i + 3]) for i in range(self.blocks[index].totelem)]

    def vertex_flags(self):
        return [ord(self.mesh.mvert[i].flag) for i in range(len(self.verts))]

    def set_properties(self, group, on_mesh=False):
        self.keep.append(group)
        target = self.mesh.mesh if on_mesh else self.mesh.object
        put(target, P, ID_PROPERTIES, ctypes.addressof(group))

    def properties(self):
        address = P.from_buffer(self.mesh.object, ID_PROPERTIES).value
        return IDProperty.from_address(address) if address else None


# Custom properties as Blender lays them out; keep receives every buffer they point to.
def prop(kind, name, keep):
    record = IDProperty(type=bytes([kind]), name=name.encode())
    keep.append(record)
    return record


def int_prop(name, value, keep):
    record = prop(IDP_INT, name, keep)
    record.data.val = value
    return record


def string_prop(name, text, keep):
    record = prop(IDP_STRING, name, keep)
    encoded = text.encode()
    buffer = ctypes.create_string_buffer(encoded, len(encoded) + 1)
    keep.append(buffer)
    record.data.pointer = ctypes.addressof(buffer)
    record.len = record.totallen = len(encoded) + 1
    return record


def array_prop(name, values, keep, element=IDP_DOUBLE):
    record = prop(IDP_ARRAY, name, keep)
    record.subtype = bytes([element])
    ctype = {IDP_DOUBLE: ctypes.c_double, IDP_FLOAT: F, IDP_INT: I}[element]
    buffer = (ctype * max(len(values), 1))(*values)
    keep.append(buffer)
    record.data.pointer = ctypes.addressof(buffer)
    record.len = record.totallen = len(values)
    return record


def property_array(name, elements, keep):
    """An IDP_IDPARRAY whose element records are copies of elements, side by side."""
    record = prop(IDP_IDPARRAY, name, keep)
    array = (IDProperty * max(len(elements), 1))()
    for i, element in enumerate(elements):
        ctypes.memmove(ctypes.addressof(array[i]), ctypes.addressof(element), ctypes.sizeof(IDProperty))
        array[i].next = array[i].prev = None
    keep.append(array)
    record.data.pointer = ctypes.addressof(array)
    record.len = record.totallen = len(elements)
    return record


def group(name, members, keep):
    record = prop(IDP_GROUP, name, keep)
    for previous, member in zip(members, members[1:]):
        previous.next = ctypes.pointer(member)
        member.prev = ctypes.pointer(previous)
    if members:
        record.data.group.first = ctypes.addressof(members[0])
        record.data.group.last = ctypes.addressof(members[-1])
    record.len = len(members)
    return record


def find(group_record, name):
    address = group_record.data.group.first
    while address:
        member = IDProperty.from_address(address)
        if member.name == name.encode():
            return member
        address = ctypes.cast(member.next, P).value
    return None


def recorded_sets(active, sets, keep):
    """Mesh.id.properties / "MESH_BONE_PRESET" / "MESH_MT" with "sActive" and "MT"."""
    by_name = [group(name, [property_array("sDict", [array_prop("", p, keep) for p in positions], keep)], keep)
               for name, positions in sets]
    root = group("MESH_MT", [string_prop("sActive", active, keep), group("MT", by_name, keep)], keep)
    return group("", [group("MESH_BONE_PRESET", [root], keep)], keep)


QUAD = [(0, 0, 0), (1, 0, 0), (1, 1, 0), (0, 1, 0)]
SMILE = [(0, 0, 1), (1, 0, 2), (1, 1, 3), (0, 1, 4)]
FROWN = [(0, 0, -1), (1, 0, -2), (1, 1, -3), (0, 1, -4)]


def quad_with_keys():
    """The quad with its key blocks Basis (its coordinates), Smile and Frown."""
    return KeyedMesh(QUAD, [[0, 1, 2, 3]], [("Basis", None), ("Smile", SMILE), ("Frown", FROWN)])


def quad_with_object_properties(members):
    """The keyed quad whose object properties are a group of members(keep)."""
    ob = quad_with_keys()
    ob.set_properties(group("", members(ob.keep), ob.keep))
    return ob


def quad_with_recorded_set(active, positions):
    ob = quad_with_keys()
    ob.set_properties(recorded_sets(active, [(active, positions)], ob.keep), on_mesh=True)
    return ob


def weight_entry(keep):
    """ "f_oA" / "fWeight" / "1", the entry the vertex count is recorded under."""
    return group("f_oA", [group("fWeight", [int_prop("1", 0, keep)], keep)], keep)


def one_vertex_target(base, key):
    return KeyedMesh([base], [], [("Basis", None), ("Key", [key])], name="Target")


def object_at(loc):
    """An object at loc (of a brush only Object.loc is read)."""
    holder = KeyedMesh([], [], name="Brush")
    (F * 3).from_buffer(holder.mesh.object, OBJECT_LOC)[:] = loc
    return holder


def reference_brush(loc, radius, m, base, key):
    """The brush one vertex at a time in single precision (every operation rounded to float),
    displacements measured after the 3x3 part of m: the world length."""
    out = []
    for c, d in zip(base, key):
        def point(p):
            return [f32(f32(f32(f32(p[0] * m[0][k]) + f32(p[1] * m[1][k])) + f32(p[2] * m[2][k])) + m[3][k]) for k in range(3)]

        def length(v):
            return f32(math.sqrt(f32(f32(f32(v[0] * v[0]) + f32(v[1] * v[1])) + f32(v[2] * v[2]))))

        a, b = point(c), point(d)
        if not radius > length([f32(b[k] - loc[k]) for k in range(3)]):
            out.append(tuple(d))
            continue
        g = [f32(d[k] - c[k]) for k in range(3)]
        h = [f32(loc[k] - a[k]) for k in range(3)]
        carried = [f32(f32(f32(g[0] * m[0][k]) + f32(g[1] * m[1][k])) + f32(g[2] * m[2][k])) for k in range(3)]
        if length(carried) > length(h):
            s = f32(length(h) / length(carried))
            out.append(tuple(f32(c[k] + f32(g[k] * s)) for k in range(3)))
        else:
            out.append(tuple(d))
    return out


def sample_meshes():
    """(name, vertex coordinates, polygons) of every mesh of the sample .blend files; empty where
    the files are not there."""
    found = []
    for file_name in ("suzanne-2.79.blend", "sphere-2.79.blend"):
        path = blend_sample.sample_path(file_name)
        if os.path.exists(path):
            for name, (verts, polys) in sorted(blend_sample.read_meshes(path).items()):
                found.append((file_name + ":" + name, verts, polys))
    return found


class ShapeKeyCase(unittest.TestCase):
    QUAD, SMILE, FROWN = QUAD, SMILE, FROWN

    @classmethod
    def setUpClass(cls):
        lib = clib.load()
        cls.findlink = clib.export(lib, "kbΔBLI_findlink", P, P, I)
        cls.key_list = clib.export(lib, "lbΔ返回KB的ListBaseLIB", P, P)
        cls.key_block = clib.export(lib, "kbΔ返回指定KeyBlockLIB", P, P, I)
        cls.component = clib.export(lib, "fΔΔ根据ξ返回SK位置", F, I, I, P, I)
        cls.write_position = clib.export(lib, "ΔΔ把记录的位置应用到SK", None, P, I, ctypes.POINTER(F), I)
        cls.apply_set = clib.export(lib, "ΔΔ把记录的位置应用到SK2", None, P, I)
        cls.read_array = clib.export(lib, "Δ根据SKξ返回网点coLIB", None, P, I, ctypes.POINTER(F3))
        cls.read_addresses = clib.export(lib, "ΔΔ根据点ξ返回网点coL", None, P, I, ctypes.POINTER(ctypes.POINTER(F)))
        cls.associated = clib.export(lib, "oΔΔ返回记录另一物体指针", P, P)
        cls.record_count = clib.export(lib, "ΔΔ物记录点数", None, P)
        cls.clear_count = clib.export(lib, "ΔΔ删除记录点数", None, P)
        cls.changed = clib.export(lib, "bΔΔ网格点是否改变", ctypes.c_bool, P)
        cls.brush = clib.export(lib, "ΔΔ物体笔刷应用到SK", None, P, I, F, P)
        cls.print_polygon = clib.export(lib, "ΔΔ打印多边形", None, P)
        cls.print_matrices = clib.export(lib, "ΔΔ打印物f44", None, P)
        cls.print_record = clib.export(lib, "ΔΔ打印数组属性记录", None, P)
        cls.print_key = clib.export(lib, "ΔΔ打印SKco", None, P, I)
        cls.print_flags = clib.export(lib, "ΔΔ打印另物名", None, P)

    def keyed(self, **kw):
        blocks = kw.pop("blocks", [("Basis", None), ("Smile", self.SMILE), ("Frown", self.FROWN)])
        return KeyedMesh(kw.pop("verts", self.QUAD), kw.pop("polys", [[0, 1, 2, 3]]), blocks, **kw)

    def brush_object(self, loc):
        return object_at(loc)

    def read_both(self, ob, key_index, count):
        out = (F3 * count)(*[F3(-9, -9, -9)] * count)
        array_out = clib.standard_output_of(lambda: self.read_array(ob.object, key_index, out))
        through = [F3(-9, -9, -9) for _ in range(count)]
        addresses = (ctypes.POINTER(F) * count)(*[ctypes.cast(t, ctypes.POINTER(F)) for t in through])
        address_out = clib.standard_output_of(lambda: self.read_addresses(ob.object, key_index, addresses))
        return [tuple(p) for p in out], [tuple(p) for p in through], array_out, address_out


class KeyIndex(ShapeKeyCase):
    def test_every_key_index_of_a_mesh_with_several_blocks(self):
        ob = self.keyed()
        expected = {-2: 0, -1: None, 0: 0, 1: 1, 2: 2, 3: None, -3: None, -100: None, 2 ** 31 - 1: None}
        for index, block in expected.items():
            found, out = clib.result_and_output(lambda: self.key_block(ob.object, index))
            self.assertEqual(found, None if block is None else ob.block_address(block), index)
            self.assertEqual(out, b"", index)
        self.assertEqual(self.key_list(ob.object), ctypes.addressof(ob.key) + KEY_BLOCK)
        self.assertEqual(self.findlink(self.key_list(ob.object), 2), ob.block_address(2))
        self.assertIsNone(self.findlink(self.key_list(ob.object), 3))
        self.assertIsNone(self.findlink(self.key_list(ob.object), -1))
        self.assertIsNone(self.key_block(None, 0))

    def test_the_reference_key_is_refkey_and_a_mesh_without_keys_has_none(self):
        ob = self.keyed()
        put(ob.key, P, KEY_REFKEY, ob.block_address(2))
        self.assertEqual(self.key_block(ob.object, -2), ob.block_address(2))
        plain = KeyedMesh(self.QUAD, [[0, 1, 2, 3]])
        for index in (-3, -2, -1, 0, 1):
            self.assertIsNone(self.key_block(plain.object, index))
        self.assertIsNone(self.key_list(plain.object))

    def test_a_curve_key_and_another_object_type(self):
        curve = (ctypes.c_char * CURVE_SIZE)()
        key = (ctypes.c_char * KEY_SIZE)()
        blocks = [KeyBlock(name=b"Basis", totelem=2), KeyBlock(name=b"Bend", totelem=2)]
        blocks[0].next = ctypes.pointer(blocks[1])
        put(key, P, KEY_REFKEY, ctypes.addressof(blocks[0]))
        put(key, P, KEY_BLOCK, ctypes.addressof(blocks[0]))
        put(key, P, KEY_BLOCK + 8, ctypes.addressof(blocks[1]))
        put(curve, P, CURVE_KEY, ctypes.addressof(key))
        ob = KeyedMesh(self.QUAD, [[0, 1, 2, 3]])
        put(ob.mesh.object, ctypes.c_short, OBJECT_TYPE, 2)
        put(ob.mesh.object, P, 296, ctypes.addressof(curve))
        self.assertEqual(self.key_block(ob.object, -2), ctypes.addressof(blocks[0]))
        self.assertEqual(self.key_block(ob.object, 1), ctypes.addressof(blocks[1]))
        self.assertEqual(self.key_list(ob.object), ctypes.addressof(key) + KEY_BLOCK)
        put(ob.mesh.object, ctypes.c_short, OBJECT_TYPE, 3)
        for index in (-2, 0, 7):
            found, out = clib.result_and_output(lambda: self.key_block(ob.object, index))
            self.assertIsNone(found)
            self.assertEqual(out, b"error type   3 \n")
        found, out = clib.result_and_output(lambda: self.key_list(ob.object))
        self.assertEqual((found, out), (None, b"error type   3 \n"))


class Positions(ShapeKeyCase):
    def test_one_component_of_every_block(self):
        ob = self.keyed()
        for index, positions in ((-2, self.QUAD), (0, self.QUAD), (1, self.SMILE), (2, self.FROWN)):
            for vertex in range(4):
                for axis in range(3):
                    self.assertEqual(self.component(vertex, axis, ob.object, index), positions[vertex][axis])
        for index in (-1, 3, -3):
            value, out = clib.result_and_output(lambda: self.component(0, 0, ob.object, index))
            self.assertEqual((value, out), (-1.0, gbk("没有!o||!kbA\n")))
        for vertex, axis in ((4, 0), (-1, 0), (0, 3), (1 << 30, 0)):
            value = []
            err = clib.standard_error_of(lambda: value.append(self.component(vertex, axis, ob.object, 1)))
            self.assertEqual(value, [-1.0])
            self.assertNotEqual(err, b"")

    def test_one_position_written_and_nothing_outside_the_block(self):
        ob = self.keyed()
        self.write_position(ob.object, 3, (F * 3)(7, 8, 9), 1)
        self.assertEqual(ob.positions(1), self.SMILE[:3] + [(7, 8, 9)])
        for index in (-1, 5):
            out = clib.standard_output_of(lambda: self.write_position(ob.object, 0, (F * 3)(1, 1, 1), index))
            self.assertEqual(out, gbk("C==没有f3SK位置\n"))
        err = clib.standard_error_of(lambda: self.write_position(ob.object, 4, (F * 3)(1, 1, 1), 2))
        self.assertNotEqual(err, b"")
        self.assertEqual(ob.positions(2), self.FROWN)

    def test_both_readers_with_their_fallback_to_the_mesh_coordinates(self):
        ob = self.keyed()
        for index, expected, shown in ((-2, self.QUAD, "Basis"), (1, self.SMILE, "Smile"), (2, self.FROWN, "Frown"),
                                       (-1, self.QUAD, None), (3, self.QUAD, None), (-5, self.QUAD, None)):
            array, through, array_out, address_out = self.read_both(ob, index, 4)
            self.assertEqual(array, expected, index)
            self.assertEqual(through, expected, index)
            self.assertEqual(array_out, gbk("id名= MEQuad\n"))
            self.assertEqual(address_out, gbk("返回kbA==  ") + (shown or "(no key block)").encode() + b" OBQuad\n")
        plain = KeyedMesh(self.QUAD, [[0, 1, 2, 3]])
        array, through, _, _ = self.read_both(plain, 0, 4)
        self.assertEqual((array, through), (self.QUAD, self.QUAD))

    def test_a_block_shorter_than_the_mesh_is_read_as_far_as_it_goes(self):
        ob = self.keyed()
        ob.blocks[1].totelem = 2
        err = clib.standard_error_of(lambda: self.assertEqual(self.read_both(ob, 1, 4)[0], self.SMILE[:2] + self.QUAD[2:]))
        self.assertNotEqual(err, b"")


class RecordedSets(ShapeKeyCase):
    RECORDED = [(0.1, 0.2, 0.3), (1 / 3, -2.5, 1e39), (-1e39, 1e-50, 8), (9, 10, 2 ** 24 + 1)]

    def test_the_active_set_is_applied_with_doubles_rounded_to_floats(self):
        ob = self.keyed()
        ob.set_properties(recorded_sets("Smile", [("Rest", [(5, 5, 5)] * 4), ("Smile", self.RECORDED)], ob.keep), on_mesh=True)
        out = clib.standard_output_of(lambda: self.apply_set(ob.object, 2))
        self.assertEqual(out, b"SK=Frown\n")
        expected = [tuple(f32(v) if abs(v) < 3.5e38 else math.copysign(math.inf, v) for v in p) for p in self.RECORDED]
        self.assertEqual(ob.positions(2), expected)
        self.assertEqual(ob.positions(2)[3][2], 2 ** 24)  # ties to even
        self.assertEqual(ob.positions(1), self.SMILE)
        out = clib.standard_output_of(lambda: self.apply_set(ob.object, -2))
        self.assertEqual(out, b"SK=Basis\n")
        self.assertEqual(ob.positions(0), expected)

    def test_missing_pieces_print_their_messages_and_write_nothing(self):
        ob = self.keyed()
        keep = ob.keep
        out = clib.standard_output_of(lambda: self.apply_set(ob.object, 1))
        self.assertEqual(out, NULL_GROUP * 4 + gbk("C=没有idpMeshS\n"))
        root = group("", [group("MESH_BONE_PRESET", [group("MESH_MT", [group("MT", [], keep)], keep)], keep)], keep)
        ob.set_properties(root, on_mesh=True)
        out = clib.standard_output_of(lambda: self.apply_set(ob.object, 1))
        self.assertEqual(out, gbk("C=没有idp激活的设置名\n"))
        ob.set_properties(recorded_sets("Gone", [("Smile", self.RECORDED)], keep), on_mesh=True)
        out = clib.standard_output_of(lambda: self.apply_set(ob.object, 1))
        self.assertEqual(out, NULL_GROUP + b"SK=Smile\n")
        self.assertEqual(ob.positions(1), self.SMILE)

    def test_elements_that_are_not_three_doubles_and_a_short_block_are_left_alone(self):
        ob = self.keyed()
        keep = ob.keep
        elements = [array_prop("", (1, 2, 3), keep, IDP_FLOAT), array_prop("", (4, 5), keep),
                    array_prop("", (6, 7, 8), keep), array_prop("", (9, 9, 9), keep)]
        sets = group("MT", [group("Smile", [property_array("sDict", elements, keep)], keep)], keep)
        root = group("MESH_MT", [string_prop("sActive", "Smile", keep), sets], keep)
        ob.set_properties(group("", [group("MESH_BONE_PRESET", [root], keep)], keep), on_mesh=True)
        ob.blocks[1].totelem = 3
        err = clib.standard_error_of(lambda: clib.standard_output_of(lambda: self.apply_set(ob.object, 1)))
        ob.blocks[1].totelem = 4
        self.assertEqual(ob.positions(1), [self.SMILE[0], self.SMILE[1], (6, 7, 8), self.SMILE[3]])
        self.assertNotEqual(err, b"")


class Brush(ShapeKeyCase):
    def test_the_strict_edges(self):
        cases = [  # base, key, brush centre, radius, expected key
            ((0, 0, 0), (4, 0, 0), (3, 0, 0), 2, (3, 0, 0)),
            ((0, 0, 0), (4, 0, 0), (3, 0, 0), 1, (4, 0, 0)),  # at the radius: outside
            ((1, 1, 1), (1, 1, 1), (1, 1, 1), 5, (1, 1, 1)),  # no displacement
            ((1, 2, 3), (1, 2, 4), (1, 2, 3), 5, (1, 2, 3)),  # brush at the base
            ((0, 0, 0), (0, 3, 0), (0, 0, 3), 10, (0, 3, 0)),  # |g| == |h|
            ((0, 0, 0), (4, 0, 0), (4, 0, 0), 0, (4, 0, 0)),
            ((0, 0, 0), (4, 0, 0), (4, 0, 0), -1, (4, 0, 0)),
        ]
        for base, key, loc, radius, expected in cases:
            ob = KeyedMesh([base], [], [("Basis", None), ("Key", [key])])
            brush = self.brush_object(loc)
            out = clib.standard_output_of(lambda: self.brush(brush.object, 1, radius, ob.object))
            self.assertEqual(ob.positions(1), [expected], (base, key, loc, radius))
            self.assertEqual(out, b"")

    def test_a_scaled_target_is_clamped_at_world_lengths(self):
        ob = KeyedMesh([(0, 0, 0), (0, 0, 0)], [], [("Basis", None), ("Key", [(2, 0, 0), (0, 8, 0)])])
        set_matrix(ob.mesh.object, OBJECT_OBMAT, [[2, 0, 0, 0], [0, 0.5, 0, 0], [0, 0, 1, 0], [0, 0, 0, 1]])
        # Vertex 0: world key (4, 0, 0), base to brush 3 in the world, world displacement 4 -> 3.
        self.brush(self.brush_object((3, 0, 0)).object, 1, 2, ob.object)
        self.assertEqual(ob.positions(1), [(1.5, 0, 0), (0, 8, 0)])
        # Vertex 1: world key (0, 4, 0), world displacement 4 is shorter than 5: unchanged.
        self.brush(self.brush_object((0, 5, 0)).object, 1, 2, ob.object)
        self.assertEqual(ob.positions(1), [(1.5, 0, 0), (0, 8, 0)])

    def test_no_key_block_or_a_target_that_is_not_a_mesh_changes_nothing(self):
        ob = self.keyed()
        brush = self.brush_object((0, 0, 0))
        for index in (-1, 3):
            err = clib.standard_error_of(lambda: self.brush(brush.object, index, 100, ob.object))
            self.assertNotEqual(err, b"")
        put(ob.mesh.object, ctypes.c_short, OBJECT_TYPE, 2)
        self.assertNotEqual(clib.standard_error_of(lambda: self.brush(brush.object, 1, 100, ob.object)), b"")
        self.assertEqual(ob.positions(1), self.SMILE)


class RecordedCount(ShapeKeyCase):
    def test_record_compare_clear_compare(self):
        ob = self.keyed()
        keep = ob.keep
        weights = group("f_oA", [group("fWeight", [int_prop("1", 0, keep)], keep)], keep)
        ob.set_properties(group("", [weights, string_prop("sO", "OBQuad", keep)], keep))
        out = clib.standard_output_of(lambda: self.record_count(ob.object))
        self.assertEqual(out, b"")
        recorded = find(ob.properties(), "iO")
        self.assertIsNotNone(recorded)
        self.assertEqual((recorded.type, recorded.data.val), (bytes([IDP_INT]), 4))
        self.assertFalse(self.changed(ob.object))
        ctypes.c_int.from_buffer(ob.mesh.mesh, 1320).value = 5
        self.assertTrue(self.changed(ob.object))
        self.record_count(ob.object)
        self.assertEqual(find(ob.properties(), "iO").data.val, 5)
        self.assertFalse(self.changed(ob.object))
        self.clear_count(ob.object)
        self.assertEqual(find(ob.properties(), "iO").data.val, -1)
        self.assertTrue(self.changed(ob.object))
        self.assertEqual(ob.properties().len, 3)

    def test_without_weight_entry_or_io(self):
        ob = self.keyed()
        out = clib.standard_output_of(lambda: self.record_count(ob.object))
        self.assertEqual(out, NULL_GROUP * 3 + gbk("C__ΔΔ物记录点数没有idp找\n"))
        value, out = clib.result_and_output(lambda: self.changed(ob.object))
        self.assertEqual((value, out), (False, NULL_GROUP + gbk("没有idp找\n")))
        self.assertEqual(clib.standard_output_of(lambda: self.clear_count(ob.object)), NULL_GROUP + gbk("没有idp找\n"))
        ob.set_properties(group("", [int_prop("iX", 4, ob.keep)], ob.keep))
        value, out = clib.result_and_output(lambda: self.changed(ob.object))
        self.assertEqual((value, out), (False, gbk("没有idp找\n")))


class AssociatedObject(ShapeKeyCase):
    def test_oa_widened_with_its_sign_and_os_in_its_place(self):
        ob = self.keyed()
        keep = ob.keep
        oa = int_prop("oA", 0, keep)
        ob.set_properties(group("", [oa, int_prop("oS", 0x2000, keep)], keep))
        for stored, expected in ((0x12345678, 0x12345678), (-0x80000000, 0xFFFFFFFF80000000), (-1, 0xFFFFFFFFFFFFFFFF),
                                 (-0x21524111, 0xFFFFFFFFDEADBEEF)):
            oa.data.val = stored
            self.assertEqual(self.associated(ob.object), expected)
        oa.name = b"oX"
        self.assertEqual(self.associated(ob.object), 0x2000)
        find(ob.properties(), "oS").name = b"oY"
        value, out = clib.result_and_output(lambda: self.associated(ob.object))
        self.assertEqual((value, out), (None, gbk("C__oΔΔ返回物体指针没有idp找\n")))


class Inspectors(ShapeKeyCase):
    def test_polygon_matrices_key_and_flags_byte_for_byte(self):
        ob = self.keyed()
        out = clib.standard_output_of(lambda: self.print_polygon(ob.object))
        self.assertEqual(out, gbk("mesh->totvert＝4  totselect=0\nLmv->0.000000  0.000000  0.000000\nLme->1  2\nLmp->0  4  0\n"))
        identity = b"".join(b"".join(b"  %f  " % v for v in row) + b"\n" for row in IDENTITY)
        out = clib.standard_output_of(lambda: self.print_matrices(ob.object))
        self.assertEqual(out, b"OBQuad o->obmat" + gbk("＝") + b" \n" + identity + b"OBQuad o->imat \n" + identity +
                         b"OBQuad f44" + gbk("反") + b" \n" + identity + gbk("－" * 13 + "\n"))
        out = clib.standard_output_of(lambda: self.print_key(ob.object, 2))
        self.assertEqual(out, b"".join(b"C__kb->data=%f\n" % v for p in self.FROWN for v in p))
        self.assertEqual(out.count(b"\n"), 12)

    def test_every_vertex_flag_is_printed_then_set_to_one(self):
        ob = self.keyed()
        for i, flag in enumerate((0x10, 0, 5, 1)):
            ob.mesh.mvert[i].flag = bytes([flag])
        out = clib.standard_output_of(lambda: self.print_flags(ob.object))
        self.assertEqual(out, gbk("此点i旗16 0.000000\n此点i旗0 1.000000\n此点i旗5 1.000000\n此点i旗1 0.000000\n" + "－" * 15 + "\n"))
        self.assertEqual(ob.vertex_flags(), [1, 1, 1, 1])

    def test_the_array_record_in_both_forms(self):
        ob = self.keyed()
        keep = ob.keep
        records = group("f_oA", [array_prop("test", (1.5, -2), keep)], keep)
        ob.set_properties(group("", [records], keep))
        out = clib.standard_output_of(lambda: self.print_record(ob.object))
        self.assertEqual(out, gbk("C_ΔΔ打印记录i维＝1.500000 8\nC_ΔΔ打印记录i维＝-2.000000 8\n"))
        elements = property_array("test", [array_prop("", (3, 4), keep), array_prop("", (), keep)], keep)
        ob.set_properties(group("", [group("f_oA", [elements], keep)], keep))
        out = clib.standard_output_of(lambda: self.print_record(ob.object))
        self.assertEqual(out, gbk("C_ΔΔ打印记录pointer2＝3.000000\nC_ΔΔ打印记录pointer2＝4.000000\n"))
        ob.set_properties(group("", [group("f_oA", [array_prop("test", (1, 2), keep, IDP_FLOAT)], keep)], keep))
        out = clib.standard_output_of(lambda: self.print_record(ob.object))
        self.assertEqual(out, gbk("C_ΔΔ打印记录idp没有找到\n"))

    def test_inspectors_on_a_curve_or_an_empty_mesh_read_nothing(self):
        ob = self.keyed()
        put(ob.mesh.object, ctypes.c_short, OBJECT_TYPE, 2)
        for call in (self.print_polygon, self.print_flags):
            self.assertEqual(clib.standard_output_of(lambda: call(ob.object)), b"")
        empty = KeyedMesh([], [], name="Empty")
        out = clib.standard_output_of(lambda: self.print_polygon(empty.object))
        self.assertEqual(out, gbk("mesh->totvert＝0  totselect=0\n"))


class SampleMeshes(ShapeKeyCase):
    """The meshes of the sample files, with a reference key and two shapes added."""

    def setUp(self):
        self.meshes = sample_meshes()
        if not self.meshes:
            self.skipTest("sample .blend files not available")

    def shaped(self, verts, polys=()):
        lifted = [(x, y, f32(z + 0.25)) for x, y, z in verts]
        pushed = [(f32(x * 1.5), f32(y * 1.5), f32(z * 1.5)) for x, y, z in verts]
        blocks = [("Basis", None), ("Lift", lifted), ("Push", pushed)]
        return KeyedMesh(verts, polys, blocks, name="Real"), lifted, pushed

    def test_readers_every_key_index_and_the_inspector_count(self):
        for name, verts, polys in self.meshes:
            ob, lifted, pushed = self.shaped(verts, polys)
            n = len(verts)
            for index, expected in ((-2, verts), (1, lifted), (2, pushed), (-1, verts), (3, verts)):
                array, through, _, _ = self.read_both(ob, index, n)
                self.assertEqual(array, expected, (name, index))
                self.assertEqual(through, expected, (name, index))
            self.assertEqual(self.component(n - 1, 2, ob.object, 2), pushed[-1][2])
            clib.standard_error_of(lambda: self.assertEqual(self.component(n, 0, ob.object, 2), -1.0))
            out = clib.standard_output_of(lambda: self.print_key(ob.object, 1))
            self.assertEqual(out.count(b"\n"), 3 * n, name)
            out = clib.standard_output_of(lambda: self.print_polygon(ob.object))
            first = polys[0]
            self.assertEqual(out.split(b"\n")[0], gbk("mesh->totvert＝%d  totselect=0" % n), name)
            self.assertEqual(out.split(b"\n")[1], b"Lmv->%f  %f  %f" % verts[0], name)
            self.assertEqual(out.split(b"\n")[3], b"Lmp->0  %d  0" % len(first), name)

    def test_a_recorded_set_and_the_brush(self):
        for name, verts, _ in self.meshes:
            ob, lifted, pushed = self.shaped(verts)
            recorded = [(x + 0.1, y - 0.1, z * 2.0) for x, y, z in verts]
            ob.set_properties(recorded_sets("Shape", [("Shape", recorded)], ob.keep), on_mesh=True)
            self.assertEqual(clib.standard_output_of(lambda: self.apply_set(ob.object, 1)), b"SK=Lift\n")
            self.assertEqual(ob.positions(1), [tuple(f32(v) for v in p) for p in recorded], name)
            for matrix in (IDENTITY, [[1.5, 0, 0, 0], [0, 1.5, 0, 0], [0, 0.25, 1.5, 0], [0.5, -1, 2, 1]]):
                ob, lifted, pushed = self.shaped(verts)
                set_matrix(ob.mesh.object, OBJECT_OBMAT, matrix)
                m = [[f32(v) for v in row] for row in matrix]
                # Between the first vertex's base and its pushed key position, in the world.
                loc = [f32(sum(1.25 * verts[0][r] * m[r][k] for r in range(3)) + m[3][k]) for k in range(3)]
                expected = reference_brush(loc, 1.25, m, verts, pushed)
                brush = self.brush_object(loc)
                self.brush(brush.object, 2, 1.25, ob.object)
                self.assertEqual(ob.positions(2), expected, name)
                self.assertNotEqual(expected, pushed, name)  # some vertices were clamped


if __name__ == "__main__":
    clib.main()
