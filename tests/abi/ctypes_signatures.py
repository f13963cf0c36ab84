"""Every export of libCLIB.so called through ctypes with the signature the add-on declares for it.

The table below gives each export's argument and result kinds in the add-on's own terms (an int,
a one-byte flag, an f3 by address, a 卍Vector by value or by address, a container by address, a
string record returned by value...), independently of CLIB's headers. Each row is called twice:
once with the plain ctypes types of its kinds, and once as a caller whose registers hold junk
beyond the value: every int widened to 64 bits with junk above its low 32 bits, every flag with
junk above its low byte. Both calls must give the expected result, and a bool result must come
back as exactly 0 or 1 in its byte. Records returned by value are read from their raw bytes at
the offsets the add-on reads them at, so a record returned in registers instead of memory, a
4-byte result read as 8, a float taken for a double or an argument list shifted by a by-value
record shows up here as a wrong value or a crash.
"""
import ctypes as c
import glob
import math
import os
import re
import struct
import unittest

import clib_ctypes as clib
from clib_ctypes import gbk
from ctypes_hierarchy import Scene
from ctypes_mesh import TestMesh, release, vectors
from ctypes_prop import build_group
import ctypes_chain

P = c.POINTER

# Argument kinds: what crosses the boundary, as the add-on declares it.
ARGUMENT_TYPES = {
    "int": c.c_int,
    "float": c.c_float,
    "bool": c.c_bool,
    "text": c.c_char_p,  # labels, UTF-8 names, paths
    "wtext": c.c_wchar_p,
    "fN": P(c.c_float),  # f3, f4, f33, f44, 2-float points and float* outputs
    "d3": P(c.c_double),
    "int*": P(c.c_int),
    "v&": P(clib.Vector),  # 卍Vector by address
    "v": clib.Vector,  # 卍Vector by value
    "q": clib.Q,
    "m3": clib.M3,
    "m": clib.M,
    "V&": P(clib.Container),  # any container record (Vi, Vf, Vv, V, the weight map) by address
    "s&": P(clib.NarrowString),
    "ws&": P(clib.WideString),
    "addr": c.c_void_p,  # Blender data, ignored pointers, `this`
}

RESULT_TYPES = {
    None: None,
    "bool": c.c_bool,
    "int": c.c_int,
    "float": c.c_float,
    "char*": c.c_void_p,
    "addr": c.c_void_p,
    "handle": c.c_ssize_t,  # the pointer-sized shell result
    "v": clib.Vector,
    "m3": clib.M3,
    "m": clib.M,
    "s": clib.NarrowString,
    "V": clib.Container,
    "Vo": c.c_void_p,  # the address of a new container record
}

# The records that cross by value, with their sizes at the boundary.
RECORD_SIZES = {clib.Vector: 48, clib.Q: 16, clib.M3: 36, clib.M: 64, clib.NarrowString: 40, clib.Container: 32}

JUNK_ABOVE_INT = 0x5A5A5A5A << 32
JUNK_ABOVE_FLAG = 0xA5A5A5A5A5A5A5 << 8


def widened(kind, value):
    """value as a 64-bit register whose bits beyond the kind's width are junk."""
    if kind == "int":
        return JUNK_ABOVE_INT | (value & 0xFFFFFFFF)
    return JUNK_ABOVE_FLAG | int(bool(value))


class WeightEntry(c.Structure):
    _fields_ = [("index", c.c_int), ("weight", c.c_float)]


def floats(*values):
    return (c.c_float * len(values))(*values)


def doubles(*values):
    return (c.c_double * len(values))(*values)


def ints(*values):
    return (c.c_int * len(values))(*values)


def numbers(printed):
    return [float(n) for n in re.findall(rb"-?\d+\.\d+", printed)]


def raw(record):
    return c.string_at(c.addressof(record), c.sizeof(record))


def xyz(record):
    """x, y, z of a 48-byte 卍Vector record: floats at offsets 0, 4, 8."""
    data = raw(record)
    assert len(data) == 48
    return struct.unpack_from("<3f", data, 0)


def rows_of(record, size):
    """The rows of an m3 (36 bytes) or an m (64 bytes): f33 or f44 layout."""
    data = raw(record)
    assert len(data) == 4 * size * size
    values = struct.unpack("<%df" % (size * size), data)
    return [list(values[size * r : size * r + size]) for r in range(size)]


def elements(record, ctype):
    """The elements of a four-word container record (bookkeeping, first, last, end of storage),
    given as a record or as its address."""
    data = c.string_at(record, 32) if isinstance(record, int) else raw(record)
    _, first, last, end = struct.unpack("<4Q", data)
    assert first <= last <= end and (last - first) % c.sizeof(ctype) == 0, (first, last, end)
    count = (last - first) // c.sizeof(ctype)
    return list((ctype * count).from_address(first)) if count else []


def int_lists(record):
    """A vector of Vi: 32-byte nested records, each a container of int."""
    return [elements(nested, c.c_int) for nested in elements(record, clib.Container)]


def narrow_text(record):
    """The text of a 40-byte string record, freed when on the heap: the length at 24, the
    capacity at 32, the text inline at 8 while the capacity is below 16, otherwise at the address
    held at 8."""
    data = raw(record)
    assert len(data) == 40
    length, capacity = struct.unpack_from("<2Q", data, 24)
    assert length <= capacity, (length, capacity)
    if capacity < 16:
        return data[8 : 8 + length]
    address = struct.unpack_from("<Q", data, 8)[0]
    text = c.string_at(address, length)
    clib.libc.free(address)
    return text


def heap_narrow(text, keep):
    """A narrow string record whose text lives outside it (capacity 16 or more)."""
    buffer = c.create_string_buffer(text)
    keep.append(buffer)
    record = clib.NarrowString(None, b"", len(text), len(text))
    c.c_void_p.from_buffer(record, 8).value = c.addressof(buffer)
    return record


def taken_text(address):
    text = c.string_at(address)
    clib.libc.free(address)
    return text


def taken_objects(address):
    """The object addresses of a new Vo, which is then freed with its storage."""
    found = elements(address, c.c_void_p)
    clib.libc.free(c.c_void_p.from_address(address + 8).value)
    clib.libc.free(address)
    return found


def vertex_link_count(record):
    count = len(elements(record, c.c_char * 96))
    release(record, element_lists=3)
    return count


def same(actual, expected):
    if isinstance(expected, (list, tuple)):
        return len(actual) == len(expected) and all(same(a, e) for a, e in zip(actual, expected))
    if isinstance(expected, float) or isinstance(actual, float):
        return math.isclose(actual, expected, rel_tol=1e-6, abs_tol=1e-6)
    return actual == expected


class World:
    """The Blender-layout data a row is called on, made anew for every call."""

    ID_PROPERTIES = 112
    MPOLY_SIZE = 12

    def __init__(self, call):
        self.call = call
        self.keep = []
        self.mesh = TestMesh(
            [(0, 0, 0), (2, 0, 0), (2, 2, 0), (0, 2, 0), (1, 3, 0)], [[0, 1, 2, 3], [3, 2, 4]], selection=[(5, 2), (3, 1)]
        )
        self.object = c.addressof(self.mesh.object)
        self.scene = Scene(["A", "B", "C"], {"B": "A"})
        self.group, self.members = build_group(["OBB", "ip属性"])
        c.c_void_p.from_address(self.obj("A") + self.ID_PROPERTIES).value = c.addressof(self.group)

    def obj(self, name):
        return self.scene.address(name)

    def member(self, index):
        return c.addressof(self.members[index])

    def polygon(self, index):
        mesh = self.mesh
        return [c.addressof(mesh.mesh), c.addressof(mesh.mvert), c.addressof(mesh.mpoly) + self.MPOLY_SIZE * index]

    def container(self, ctype, values):
        return clib.container_of(ctype, values, self.keep)

    def points(self, *points):
        record = vectors(points)
        self.keep.append(record)
        return record

    def links(self, count):
        """A ListBase of count two-word links chained by next."""
        nodes = [(c.c_void_p * 2)() for _ in range(count)]
        for a, b in zip(nodes, nodes[1:]):
            a[0] = c.addressof(b)
        self.keep.extend(nodes)
        self.link_addresses = [c.addressof(n) for n in nodes]
        base = (c.c_void_p * 2)(self.link_addresses[0], self.link_addresses[-1])
        self.keep.append(base)
        return c.addressof(base)

    def marker_operands(self):
        left, right = (c.c_ubyte * 16)(*[0xA5] * 16), (c.c_ubyte * 16)(*range(16))
        self.keep += [left, right]
        return [c.addressof(left), c.addressof(right)]

    def clear_registry(self):
        self.call("ΔΔ清空父子层级GGLIB")

    def register_b_under_a(self):
        self.clear_registry()
        self.call("ΔΔ场景添加单个o子到父GGLIB", c.addressof(self.scene.scene), self.obj("B"))

    def chain(self, counted=False):
        """The arguments of a chain export on ctypes_chain.example_chain(): tree, S, A, B."""
        t, s, a, b = ctypes_chain.example_chain()
        self.keep.append(t)
        addresses = [t.address] + [c.addressof(node) for node in (s, a, b)]
        if counted:
            self.call("ΔΔ计算链节点数与路径点数", addresses[0], addresses[3], ints(0, 0), ints(0, 0))
        return addresses

    def triangulate(self):
        self.call("iΔ收集三角面点ξLIB", self.object)


class Row:
    """One export: its result and argument kinds, how to make its arguments from a World, what to
    observe after the call (result, arguments, bytes printed) and what that must be (a value, or
    a function of the World)."""

    def __init__(self, name, result, kinds, make, observe, expected):
        self.name, self.result, self.kinds = name, result, kinds.split()
        self.make, self.observe, self.expected = make, observe, expected


H = math.sqrt(0.5)
IDENTITY44 = [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1]
SCALED_234 = [2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 1, 2, 3, 1]
SHIFT_X_100 = [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 100, 0, 0, 1]
ROW_X = [(x, 0, 0) for x in (50, 2, 60, 1, 40, 80, 90)]
LABEL = b"lbl"


def result(r, a, out):
    return r


def argument(index):
    return lambda r, a, out: list(a[index])


def printed(r, a, out):
    return out


def labelled_numbers(r, a, out):
    return LABEL in out, numbers(out)


MARKERS = {
    "_ZN11卐ARMATUREaSERKS_": "卐ARMATURE::operator=(卐ARMATURE const&)",
    "_ZN10卐CONTEXTaSERKS_": "卐CONTEXT::operator=(卐CONTEXT const&)",
    "_ZN7卐MATHaSERKS_": "卐MATH::operator=(卐MATH const&)",
    "_ZN9卐OBJECTaSERKS_": "卐OBJECT::operator=(卐OBJECT const&)",
    "_ZN11卐PROPERTYaSERKS_": "卐PROPERTY::operator=(卐PROPERTY const&)",
}
UNCHANGED_LEFT = bytes([0xA5] * 16)


def marker_row(mangled, left_after):
    observe = lambda r, a, out: (r - a[0], c.string_at(a[0], 16), c.string_at(a[1], 16))
    return Row(mangled, "addr", "addr addr", World.marker_operands, observe, (0, left_after, bytes(range(16))))


def vector_socket(w):
    """A 352-byte bNodeSocket whose default_value (at 256) is a 24-byte vector value record."""
    socket, value = c.create_string_buffer(352), c.create_string_buffer(24)
    w.keep += [socket, value]
    c.c_void_p.from_address(c.addressof(socket) + 256).value = c.addressof(value)
    return c.addressof(socket)


def socket_vector(socket):
    return list((c.c_float * 3).from_address(c.c_void_p.from_address(socket + 256).value + 4))


def highlight_node(w):
    """A 472-byte bNode without its custom colour, and a once flag of 1."""
    node, once = c.create_string_buffer(472), c.create_string_buffer(b"\x01", 1)
    w.keep += [node, once]
    return [c.addressof(node), c.addressof(once)]


def object_location(address):
    return list((c.c_float * 3).from_address(address + 464))


# Flag arguments are false wherever a flag read beyond its low byte would turn true and change
# the result; int arguments are ones whose misreading would show.
ROWS = [
    # Frame: the shell result is pointer-sized; the marker operators return their left operand.
    Row("OPEN_FLODER", "handle", "text", lambda w: [b"/no/such/folder"],
        lambda r, a, out: (r, out), (2, gbk(" c文件夹路径= ") + b"/no/such/folder \n")),
    marker_row("_ZN10卐CONTEXTaSERKS_", bytes(range(8)) + bytes([0xA5] * 8)),
    *[marker_row(name, UNCHANGED_LEFT) for name in MARKERS if "CONTEXT" not in name],
    # Value printers: records by value and containers by address arrive whole and in place.
    Row("ΔΔ打印Matrix3X3LIB", None, "text fN", lambda w: [LABEL, floats(*range(1, 10))],
        labelled_numbers, (True, list(range(1, 10)))),
    Row("ΔΔ打印f33LIB", None, "text fN", lambda w: [LABEL, floats(*range(1, 10))],
        labelled_numbers, (True, list(range(1, 10)))),
    Row("ΔΔ打印f44LIB", None, "text fN", lambda w: [LABEL, floats(*range(16))], labelled_numbers, (True, list(range(16)))),
    Row("ΔΔ打印f3LIB", None, "text fN", lambda w: [LABEL, floats(1.5, -2, 3)], labelled_numbers, (True, [1.5, -2, 3])),
    Row("ΔΔ打印d3LIB", None, "text d3", lambda w: [LABEL, doubles(100000000.5, -0.25, 3)],
        labelled_numbers, (True, [100000000.5, -0.25, 3])),
    Row("ΔΔ打印vLIB", None, "text v", lambda w: [LABEL, clib.Vector(1.5, -2, 3)], labelled_numbers, (True, [1.5, -2, 3])),
    Row("ΔΔ打印qLIB", None, "text q", lambda w: [LABEL, clib.Q(1, 2, 3, 4)], labelled_numbers, (True, [1, 2, 3, 4])),
    Row("ΔΔ打印m3LIB", None, "text m3", lambda w: [LABEL, clib.M3(floats(*range(1, 10)))],
        labelled_numbers, (True, list(range(1, 10)))),
    Row("ΔΔ打印mLIB", None, "text m", lambda w: [LABEL, clib.M(floats(*range(16)))], labelled_numbers, (True, list(range(16)))),
    Row("ΔΔ打印VfLIB", None, "text V&", lambda w: [LABEL, w.container(c.c_float, [0.5, -7])],
        labelled_numbers, (True, [0.5, -7])),
    Row("ΔΔ打印ViLIB", None, "text V&", lambda w: [LABEL, w.container(c.c_int, [7, -1])],
        lambda r, a, out: (LABEL in out, [int(n) for n in re.findall(rb"Vi=\s+(-?\d+)", out)]), (True, [7, -1])),
    Row("ΔΔ打印VvLIB", None, "text V&", lambda w: [LABEL, w.points((1, 2, 3), (-4, 5, 6))],
        labelled_numbers, (True, [1, 2, 3, -4, 5, 6])),
    # Math: arrays by address, floats and ints returned, m3 and m returned by value.
    Row("copy_f3_f3", None, "fN fN", lambda w: [floats(1, 2, 3), floats(0, 0, 0)], argument(1), [1, 2, 3]),
    Row("copy_f33_f33", None, "fN fN", lambda w: [floats(*range(9)), floats(*[0] * 9)], argument(1), list(range(9))),
    Row("copy_f44_f44", None, "fN fN", lambda w: [floats(*range(16)), floats(*[0] * 16)], argument(1), list(range(16))),
    Row("copy_f33_f44", None, "fN fN", lambda w: [floats(*range(1, 10)), floats(*[-1] * 16)],
        argument(1), [1, 2, 3, -1, 4, 5, 6, -1, 7, 8, 9, -1, -1, -1, -1, -1]),
    Row("copy_f44_f33", None, "fN fN", lambda w: [floats(*range(16)), floats(*[0] * 9)], argument(1), [0, 1, 2, 4, 5, 6, 8, 9, 10]),
    Row("ΔΔ归零f3B", None, "fN", lambda w: [floats(1, 2, 3)], argument(0), [0, 0, 0]),
    Row("ΔΔ归零f44", None, "fN", lambda w: [floats(*range(16))], argument(0), IDENTITY44),
    Row("f3一f3_f3", None, "fN fN fN", lambda w: [floats(5, 7, 9), floats(1, 2, 3), floats(0, 0, 0)], argument(2), [4, 5, 6]),
    Row("d3一d3_f3", None, "d3 d3 fN", lambda w: [doubles(1e8 + 1.5, 2, 0), doubles(1e8, 0, 0), floats(0, 0, 0)],
        argument(2), [1.5, 2, 0]),
    Row("f3十f3_f3", None, "fN fN fN", lambda w: [floats(5, 7, 9), floats(1, 2, 3), floats(0, 0, 0)], argument(2), [6, 9, 12]),
    Row("f3十f3Ξ2_f3", None, "fN fN fN", lambda w: [floats(5, 7, 9), floats(1, 2, 3), floats(0, 0, 0)],
        argument(2), [3, 4.5, 6]),
    Row("fΧf3_", None, "float fN", lambda w: [2.5, floats(1, -2, 4)], argument(1), [2.5, -5, 10]),
    Row("f3Γf3_f3", None, "fN fN fN", lambda w: [floats(1, 0, 0), floats(0, 1, 0), floats(0, 0, 0)], argument(2), [0, 0, 1]),
    Row("f__f3乛f3", "float", "fN fN", lambda w: [floats(1, 2, 3), floats(3, 5, 9)], result, 7.0),
    Row("fΔΔ求两点对角线长", "float", "fN fN", lambda w: [floats(1, 2, 3), floats(3, 5, 9)], result, 7.0),
    Row("fΔΔ求两点UV长", "float", "fN fN", lambda w: [floats(0, 0, 100), floats(3, 4, -100)], result, 5.0),
    Row("fΔΔ四轴互相乘和f4一f4二", "float", "fN fN", lambda w: [floats(1, 2, 3, 4), floats(5, 6, 7, 8)], result, 70.0),
    Row("ΔΔ积各轴f一给f4二", None, "float fN", lambda w: [-2.0, floats(1, 2, 3, 4)], argument(1), [-2, -4, -6, -8]),
    Row("normalize_q", "float", "fN", lambda w: [floats(0, 3, 0, 4)],
        lambda r, a, out: (r, list(a[0])), (5.0, [0, 0.6, 0, 0.8])),
    Row("normalize_f33", None, "fN", lambda w: [floats(3, 0, 4, 0, 0, 0, 0, 2, 0)], argument(0), [0.6, 0, 0.8, 0, 0, 0, 0, 1, 0]),
    Row("ΔΔ变f33一为f4二向", None, "fN fN", lambda w: [floats(1, 0, 0, 0, -1, 0, 0, 0, -1), floats(9, 9, 9, 9)],
        argument(1), [0, 1, 0, 0]),
    Row("ΔΔ变f44一为f4二向", None, "fN fN",
        lambda w: [floats(1, 0, 0, 0, 0, -1, 0, 0, 0, 0, -1, 0, 5, 5, 5, 1), floats(9, 9, 9, 9)], argument(1), [0, 1, 0, 0]),
    Row("ΔΔ变f4_f33", None, "fN fN", lambda w: [floats(H, 0, 0, H), floats(*[9] * 9)], argument(1), [0, 1, 0, -1, 0, 0, 0, 0, 1]),
    Row("ΔΔ转f4_f33", None, "fN fN", lambda w: [floats(H, 0, 0, H), floats(*[9] * 9)], argument(1), [0, 1, 0, -1, 0, 0, 0, 0, 1]),
    Row("ΔΔ赋f3一缩予f33二", None, "fN fN", lambda w: [floats(2, 3, 4), floats(*[9] * 9)], argument(1), [2, 0, 0, 0, 3, 0, 0, 0, 4]),
    Row("ΔΔ变f3一位f4二向f3三缩为f44四", None, "fN fN fN fN",
        lambda w: [floats(1, 2, 3), floats(1, 0, 0, 0), floats(2, 3, 4), floats(*[9] * 16)], argument(3), SCALED_234),
    Row("ΔΔ反转f44一为f44二", "int", "fN fN", lambda w: [floats(2, 0, 0, 0, 0, 4, 0, 0, 0, 0, 8, 0, 1, 1, 1, 1), floats(*[9] * 16)],
        lambda r, a, out: (r, list(a[1])), (1, [0.5, 0, 0, 0, 0, 0.25, 0, 0, 0, 0, 0.125, 0, -0.5, -0.25, -0.125, 1])),
    Row("ΔΔ开方三轴互乘和f44一给f3二", None, "fN fN", lambda w: [floats(*SCALED_234), floats(0, 0, 0)], argument(1), [2, 3, 4]),
    Row("m3Δ两v生成m3", "m3", "v& v& v&", lambda w: [clib.Vector(0, 0, 0), clib.Vector(0, 2, 0), clib.Vector(0, 0, 3)],
        lambda r, a, out: (rows_of(r, 3), a[0].xyz()), ([[6, 0, 0], [0, 2, 0], [0, 0, 3]], (6, 0, 0))),
    Row("mΔ两v生成m", "m", "v& v& v& v& text",
        lambda w: [clib.Vector(0, 0, 0), clib.Vector(0, 2, 0), clib.Vector(0, 0, 3), clib.Vector(5, 6, 7), b"Z"],
        lambda r, a, out: rows_of(r, 4), [[1, 0, 0, 0], [0, 1, 0, 0], [0, 0, 1, 0], [5, 6, 7, 1]]),
    Row("mΔ两f3生成m", "m", "fN fN fN fN", lambda w: [floats(1, 2, 0), floats(0, 3, 0), floats(0, 0, 4), floats(7, 8, 9)],
        lambda r, a, out: rows_of(r, 4), [[1, 2, 0, 0], [0, 3, 0, 0], [0, 0, 4, 0], [7, 8, 9, 1]]),
    Row("bΔΔ求圆心与半径坐标给f3四", "bool", "fN fN fN fN",
        lambda w: [floats(0, 1, 0), floats(1, 0, 0), floats(0, -1, 0), floats(9, 9, 9)],
        lambda r, a, out: (r, list(a[3])), (True, [0, 0, 1])),
    Row("fΔΔ知三点求对角弧", "float", "fN fN fN", lambda w: [floats(1, 0, 0), floats(0, 1, 0), floats(0, 0, 0)], result, math.pi / 2),
    Row("fΔΔ求加弧正真", "float", "fN fN float bool", lambda w: [floats(0, 1, 0), floats(0, 0, 0), 0.5, False],
        result, math.pi / 2 - 0.5),
    # Text: new buffers, string records returned by value or written by address.
    Row("c__WCHAR_Utf8", "char*", "wtext", lambda w: ["ip属性"], lambda r, a, out: taken_text(r), "ip属性".encode()),
    Row("c__wchar_char", "char*", "wtext", lambda w: ["ip属性"], lambda r, a, out: taken_text(r), gbk("ip属性")),
    Row("c__unicode_UTF8", "char*", "ws&", lambda w: [clib.WideString.holding("自定义属性名字", w.keep)],
        lambda r, a, out: taken_text(r), "自定义属性名字".encode()),
    Row("c__wstring_UTF8", "char*", "ws&", lambda w: [clib.WideString.holding("abc", w.keep)],
        lambda r, a, out: taken_text(r), b"abc"),
    Row("wchar_string", None, "wtext s&", lambda w: ["一个比较长的属性名字", clib.NarrowString(None, b"", 0, 15)],
        lambda r, a, out: narrow_text(a[1]), gbk("一个比较长的属性名字")),
    Row("s__UTF8_unicode", "s", "text", lambda w: ["ip属性".encode()], lambda r, a, out: narrow_text(r), gbk("ip属性")),
    Row("s__UTF8S_unicode", "s", "s&", lambda w: [heap_narrow("一个比较长的属性名字".encode(), w.keep)],
        lambda r, a, out: narrow_text(r), gbk("一个比较长的属性名字")),
    Row("sΔ找分隔左右LIB", "s", "text text bool", lambda w: [b"ab_cd", b"_", False], lambda r, a, out: narrow_text(r), b"cd"),
    # Custom properties: Blender addresses in and out.
    Row("idpΔΔ找字", "addr", "addr text", lambda w: [c.addressof(w.group), "ip属性".encode()], result, lambda w: w.member(1)),
    Row("idpΔΔ找字wc", "addr", "addr wtext", lambda w: [c.addressof(w.group), "ip属性"], result, lambda w: w.member(1)),
    Row("idpΔΔ找字wcDB", "addr", "addr wtext", lambda w: [c.addressof(w.group), "ip属性"],
        lambda r, a, out: (r, out.count(gbk(" 拥有的属性 = "))), lambda w: (w.member(1), 2)),
    Row("idpΔΔ找所有字", "addr", "text addr", lambda w: [LABEL, c.addressof(w.group)],
        lambda r, a, out: (r, out.count(LABEL + gbk(" 字典=  "))), (None, 2)),
    Row("ΔΔidp打字", None, "addr", lambda w: [c.addressof(w.group)], lambda r, a, out: out.endswith(gbk("i计＝2\n")), True),
    Row("VoΔΔ找属性里所有物", "Vo", "addr addr", lambda w: [c.addressof(w.group), c.addressof(w.scene.scene)],
        lambda r, a, out: taken_objects(r), lambda w: [w.obj("B")]),
    Row("oΔΔ找物按字", "addr", "addr text", lambda w: [c.addressof(w.scene.scene), b"OBC"], result, lambda w: w.obj("C")),
    Row("ΔΔ创建字典属性", None, "addr addr", lambda w: [None, w.obj("A")],
        lambda r, a, out: out.endswith(gbk("创建了属性   1      \n")), True),
    # Mesh geometry.
    Row("bΔΔ是在多边形内LIB", "bool", "v& V& float bool",
        lambda w: [clib.Vector(1.5, 1.5, 0), w.points((0, 0, 0), (2, 0, 0), (2, 1, 0), (1, 1, 0), (1, 2, 0), (0, 2, 0)), 0.001, False],
        result, True),
    Row("Δ求面法线LIB", None, "addr addr addr fN", lambda w: w.polygon(0) + [floats(9, 9, 9)], argument(3), [0, 0, 1]),
    Row("vΔ求面法线LIB", "v", "V&", lambda w: [w.points((0, 0, 0), (1, 0, 0), (0, 1, 0))], lambda r, a, out: xyz(r), (0, 0, 1)),
    Row("vΔ求面位LIB", "v", "addr addr addr", lambda w: w.polygon(0), lambda r, a, out: xyz(r), (1, 1, 0)),
    Row("vΔΔ求面x方向", "v", "addr addr addr", lambda w: w.polygon(0), lambda r, a, out: xyz(r), (-2, 0, 0)),
    Row("ΔΔ收集连点点面LIB", None, "addr V&", lambda w: w.triangulate() or [w.object, clib.Container()],
        lambda r, a, out: vertex_link_count(a[1]), 5),
    Row("Δ收集面点ξLIB", None, "addr V&", lambda w: [w.object, clib.Container()],
        lambda r, a, out: int_lists(a[1]), [[0, 1, 2, 3], [3, 2, 4]]),
    Row("iΔ收集三角面点ξLIB", "int", "addr", lambda w: [w.object], result, 3),
    Row("VΔΔ得V三角面序Vi面点ξtempLIBGLIB", "V", "", lambda w: w.triangulate() or [],
        lambda r, a, out: int_lists(r), [[0, 1, 2], [0, 2, 3], [3, 2, 4]]),
    Row("VΔΔ得V三角面序v面位tempLIBGLIB", "V", "", lambda w: [], lambda r, a, out: elements(r, clib.Vector), []),
    Row("iΔΔBKE_mesh_mselect_active_get", "int", "addr int", lambda w: [c.addressof(w.mesh.mesh), 1], result, 3),
    Row("ΔΔrna_MeshPoly_vertices_get", None, "addr int*", lambda w: [w.object, ints(9, 9, 9, 9, 9)], argument(1), [0, 1, 2, 3, 9]),
    Row("iΔΔrna_MeshPolygon_index_get", "int", "addr", lambda w: [w.object], result, 0),
    Row("iΔ返回网点数LIB", "int", "addr", lambda w: [w.object], result, 5),
    Row("ΔΔ寻找最近距离几个元素LIB", None, "int* fN bool fN fN V& V& V&",
        lambda w: [ints(3), floats(10), False, floats(*SHIFT_X_100), floats(*IDENTITY44),
                   w.points((0, 0, 0), (100, 0, 0)), w.points(*ROW_X), clib.Container()],
        lambda r, a, out: int_lists(a[7]), [[1, 3, 4], [6, 5, 2]]),
    Row("iΔΔ这点寻找最近距离ξLIB", "int", "v& V& fN int",
        lambda w: [clib.Vector(0, 0, 0), w.points((0.5, 0, 0), (0, 0, 0), (-0.5, 0, 0)), floats(1), 0], result, 1),
    Row("iΔΔ这点寻找最近距离几个LIB", "int", "int* fN v& bool fN V& V& V& V&",
        lambda w: [ints(3), floats(0), clib.Vector(0, 0, 0), False, floats(*SHIFT_X_100),
                   w.points(*[(x, 0, 0) for x in (50, 2, 60, 1, 70, 80, 90)]), w.container(c.c_int, []), clib.Container(), clib.Container()],
        lambda r, a, out: (r, elements(a[7], c.c_float), elements(a[8], c.c_int)), (1, [50, 2, 1], [0, 1, 3])),
    Row("ΔΔ计算最近距离几个权重LIB", None, "V& V& V&",
        lambda w: [w.container(c.c_float, [1, 3]), w.container(c.c_int, [7, 2]), clib.Container()],
        lambda r, a, out: [(e.index, e.weight) for e in elements(a[2], WeightEntry)], [(2, 0.25), (7, 0.75)]),
    # Parent-child registry.
    Row("ΔΔ场景建立父子LIB", None, "addr", lambda w: w.clear_registry() or [c.addressof(w.scene.context)],
        lambda r, a, out: gbk("添加了一个子物体=OBB   父=OBA   size= 1\n") in out, True),
    Row("ΔΔ场景添加单个o子到父GGLIB", None, "addr addr", lambda w: w.clear_registry() or [c.addressof(w.scene.scene), w.obj("B")],
        printed, gbk("添加了一个子物体=OBB   父=OBA   size= 1\n")),
    Row("ΔΔ清空父子层级GGLIB", None, "", lambda w: w.register_b_under_a() or [], printed, gbk("ΔΔ清空父子层级GGLIB  size=1  \n")),
    Row("ΔΔ再建父子嵌套关系", None, "", lambda w: w.register_b_under_a() or [],
        printed, gbk("ΔΔ再建父子嵌套关系 Do父Vpare子相对父ιGG.size1\n")),
    Row("ΔΔ删除这个物从父子层级GG", None, "addr", lambda w: w.register_b_under_a() or [w.obj("A")],
        printed, gbk("总父=OBA   \n删除这个物件从父子层级   OBA   \n")),
    Row("VoΔΔ找子级", "Vo", "addr addr", lambda w: [c.addressof(w.scene.scene), w.obj("A")],
        lambda r, a, out: taken_objects(r), lambda w: [w.obj("B")]),
    Row("outline_delete_hierarchy", None, "addr addr addr",
        lambda w: [None, c.addressof(w.scene.scene), c.addressof(w.scene.bases[0])], printed, b""),
    # Chain paths.
    Row("ΔΔUPDATE本链节点时刻", None, "addr addr", lambda w: w.chain()[0:4:3],
        lambda r, a, out: ctypes_chain.int_of(ctypes_chain.bNode.from_address(a[1]), "ip实际帧"), 43),
    Row("ΔΔ计算链节点数与路径点数", None, "addr addr int* int*", lambda w: w.chain()[0:4:3] + [ints(0, 0), ints(0, 5)],
        lambda r, a, out: (list(a[2]), list(a[3])), ([3, 28], [3, 33])),
    Row("ΔΔ计算本链节点曲线loc", None, "addr int int fN fN fN fN",
        lambda w: [w.chain(counted=True)[1], 28, 28] + [floats(*[-7] * 90) for _ in range(4)],
        lambda r, a, out: [tuple(round(a[4][3 * p + k], 3) for k in range(3)) for p in (0, 20, 28, 29)],
        [(1, 2, 3), (10, 0, 0), (20, 1, 0), (-7, -7, -7)]),
    # Shape keys.
    Row("kbΔBLI_findlink", "addr", "addr int", lambda w: [w.links(3), 2], result, lambda w: w.link_addresses[2]),
    Row("lbΔ返回KB的ListBaseLIB", "addr", "addr", lambda w: [w.object], result, None),
    Row("kbΔ返回指定KeyBlockLIB", "addr", "addr int", lambda w: [w.object, -1], result, None),
    Row("ΔΔB3Line", None, "int int V& V& V&",
        lambda w: [2, 5, w.points((0, 0, 0), (10, 0, 0)), w.container(c.c_int, [5]), w.points(*[(-7, -7, -7)] * 6)],
        lambda r, a, out: [round(p.x, 4) for p in elements(a[4], clib.Vector)], [0, 1.52, 3.76, 6.24, 8.48, -7]),
    # Node interpolation, shape-key blend and node highlight.
    Row("ΔΔPSR插值", "int", "addr int int addr addr int int int bool bool bool fN fN int addr text fN",
        lambda w: [None, 0, 0, None, w.obj("C"), 5, 10, 0, False, False, False, floats(0, 0, 0), floats(10, 0, 0), 2,
                   None, b"P", floats(-1, -1, -1)],
        lambda r, a, out: (list(a[16]), object_location(a[4])), ([5, 0, 0], [5, 0, 0])),
    Row("ΔΔPSR插值3", "int", "addr int int int bool fN fN fN fN fN fN int addr addr addr",
        lambda w: [w.obj("C"), 5, 10, 0, False, floats(0, 0, 0), floats(10, 0, 0), floats(0, 0, 0), floats(0, 0, 0),
                   floats(1, 1, 1), floats(1, 1, 1), 2, vector_socket(w), vector_socket(w), vector_socket(w)],
        lambda r, a, out: (object_location(a[0]), socket_vector(a[12])), ([5, 0, 0], [5, 0, 0])),
    Row("ΔΔShapeKey插值", None, "int int int int int bool wtext wtext addr",
        lambda w: [3, 5, 10, 0, 2, False, "起点", "终点", w.object], printed, b""),
    Row("ΔΔ节点渐变色", None, "addr addr float float bool addr",
        lambda w: (lambda node_once: [None, node_once[0], 1.0, 8.0, False, node_once[1]])(highlight_node(w)),
        lambda r, a, out: (c.c_int.from_address(a[1] + 168).value, c.string_at(a[5], 1), out),
        (0x8000, b"\x00", gbk(" 未激活节点  0   32768 \n"))),
]
ROW_BY_NAME = {row.name: row for row in ROWS}


def built_exports():
    """The exports the library is expected to have, from tests/abi/exports/*.txt."""
    names = set()
    for path in glob.glob(os.path.join(os.path.dirname(os.path.abspath(__file__)), "exports", "*.txt")):
        with open(path, encoding="utf-8") as listing:
            names.update(line.strip() for line in listing if line.strip())
    return names


class Signatures(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.lib = clib.load()

    def tearDown(self):
        clib.standard_output_of(lambda: self.call("ΔΔ清空父子层级GGLIB"))

    def declared(self, row, junk):
        function = self.lib[row.name]  # a new function object for each declaration
        widen = lambda kind: c.c_uint64 if junk and kind in ("int", "bool") else ARGUMENT_TYPES[kind]
        function.argtypes = [widen(kind) for kind in row.kinds]
        function.restype = c.c_ubyte if junk and row.result == "bool" else RESULT_TYPES[row.result]
        return function

    def call(self, name, *args):
        return self.declared(ROW_BY_NAME[name], junk=False)(*args)

    def test_every_built_export_has_a_row(self):
        in_table = {MARKERS.get(row.name, row.name) for row in ROWS}
        self.assertEqual(sorted(built_exports() - in_table), [], "exports without a row in ctypes_signatures.py")
        self.assertEqual(sorted(in_table - built_exports()), [], "rows for exports that are not built")

    def test_by_value_record_views_have_the_boundary_sizes(self):
        for view, size in RECORD_SIZES.items():
            self.assertEqual(c.sizeof(view), size, view.__name__)

    def test_every_export_called_with_its_declared_signature(self):
        for row in ROWS:
            for junk in (False, True):
                with self.subTest(export=MARKERS.get(row.name, row.name), junk_in_registers=junk):
                    world = World(self.call)
                    made = []
                    clib.standard_output_of(lambda: made.extend(row.make(world)))
                    function = self.declared(row, junk)
                    passed = [widened(k, v) if junk and k in ("int", "bool") else v for k, v in zip(row.kinds, made)]
                    self.assertEqual(len(passed), len(row.kinds))
                    got = []
                    out = clib.standard_output_of(lambda: got.append(function(*passed)))
                    value = got[0]
                    if junk and row.result == "bool":
                        self.assertIn(value, (0, 1))
                        value = bool(value)
                    observed = row.observe(value, made, out)
                    expected = row.expected(world) if callable(row.expected) else row.expected
                    self.assertTrue(same(observed, expected), "observed %r, expected %r" % (observed, expected))


if __name__ == "__main__":
    clib.main()
