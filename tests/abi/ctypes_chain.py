"""The node-chain exports as the add-on calls them: node trees laid out as Blender holds them,
built in Python, timed, counted and sampled into the start node's cache collections."""
import ctypes
import struct
import unittest

import clib_ctypes as clib
from clib_ctypes import gbk
from ctypes_prop import IDProperty, ListBase

P = ctypes.POINTER
IDP_INT, IDP_FLOAT, IDP_ARRAY, IDP_GROUP, IDP_IDPARRAY = 1, 2, 5, 6, 9


class bNodeSocketValueInt(ctypes.Structure):
    _fields_ = [("subtype", ctypes.c_int), ("value", ctypes.c_int), ("min", ctypes.c_int), ("max", ctypes.c_int)]


class bNodeSocketValueVector(ctypes.Structure):
    _fields_ = [("subtype", ctypes.c_int), ("value", ctypes.c_float * 3), ("min", ctypes.c_float), ("max", ctypes.c_float)]


class bNodeSocket(ctypes.Structure):
    _fields_ = [
        ("next", ctypes.c_void_p),
        ("prev", ctypes.c_void_p),
        ("new_sock", ctypes.c_void_p),
        ("prop", ctypes.c_void_p),
        ("identifier", ctypes.c_char * 64),
        ("name", ctypes.c_char * 64),
        ("storage", ctypes.c_void_p),
        ("type", ctypes.c_short),
        ("flag", ctypes.c_short),
        ("limit", ctypes.c_short),
        ("in_out", ctypes.c_short),
        ("typeinfo", ctypes.c_void_p),
        ("idname", ctypes.c_char * 64),
        ("locx", ctypes.c_float),
        ("locy", ctypes.c_float),
        ("default_value", ctypes.c_void_p),
        ("stack", ctypes.c_char * 24),
        ("groupsock", ctypes.c_void_p),
        ("link", ctypes.c_void_p),
        ("ns", ctypes.c_char * 48),
    ]


class bNode(ctypes.Structure):
    _fields_ = [
        ("next", ctypes.c_void_p),
        ("prev", ctypes.c_void_p),
        ("new_node", ctypes.c_void_p),
        ("prop", ctypes.c_void_p),
        ("typeinfo", ctypes.c_void_p),
        ("idname", ctypes.c_char * 64),
        ("name", ctypes.c_char * 64),
        ("between", ctypes.c_char * 32),
        ("inputs", ListBase),
        ("outputs", ListBase),
        ("middle", ctypes.c_char * 88),
        ("label", ctypes.c_char * 64),
        ("rest", ctypes.c_char * 88),
    ]


class bNodeLink(ctypes.Structure):
    _fields_ = [
        ("next", ctypes.c_void_p),
        ("prev", ctypes.c_void_p),
        ("fromnode", ctypes.c_void_p),
        ("tonode", ctypes.c_void_p),
        ("fromsock", ctypes.c_void_p),
        ("tosock", ctypes.c_void_p),
        ("flag", ctypes.c_int),
        ("pad", ctypes.c_int),
    ]


class bNodeTree(ctypes.Structure):
    _fields_ = [("head", ctypes.c_char * 224), ("nodes", ListBase), ("links", ListBase), ("rest", ctypes.c_char * 184)]


for record, size, field, offset in [
    (bNode, 472, "prop", 24),
    (bNode, 472, "inputs", 200),
    (bNode, 472, "label", 320),
    (bNodeSocket, 352, "default_value", 256),
    (bNodeSocket, 352, "link", 296),
    (bNodeSocket, 352, "idname", 184),
    (bNodeLink, 56, "tosock", 40),
    (bNodeTree, 440, "links", 240),
]:
    assert ctypes.sizeof(record) == size and getattr(record, field).offset == offset, (record, field)


def handle(address):
    """An address as CLIB's traces print it: its low 32 bits as a signed int."""
    return struct.unpack("<i", struct.pack("<I", (address or 0) & 0xFFFFFFFF))[0]


def append(listbase, record):
    address = ctypes.addressof(record)
    if listbase.last:
        ctypes.c_void_p.from_address(listbase.last).value = address  # next of the old last
        ctypes.c_void_p.from_address(address + 8).value = listbase.last
    else:
        listbase.first = address
    listbase.last = address


class Tree:
    """A node tree and everything it points to, kept alive by this object."""

    def __init__(self):
        self.tree = bNodeTree()
        self.keep = []

    def _group(self, name=b"group"):
        group = IDProperty(type=bytes([IDP_GROUP]), name=name)
        self.keep.append(group)
        return group

    def _add_member(self, group, member):
        self.keep.append(member)
        append(group.data.group, member)
        group.len += 1
        return member

    def properties(self, owner):
        if not owner.prop:
            owner.prop = ctypes.addressof(self._group())
        return IDProperty.from_address(owner.prop)

    def int_member(self, name, value):
        prop = IDProperty(type=bytes([IDP_INT]), name=name.encode())
        prop.data.val = value
        return prop

    def float3_member(self, name, values, kind=IDP_FLOAT, length=3):
        ctype = ctypes.c_float if kind == IDP_FLOAT else ctypes.c_int
        data = (ctype * length)(*values[:length])
        self.keep.append(data)
        prop = IDProperty(type=bytes([IDP_ARRAY]), subtype=bytes([kind]), name=name.encode())
        prop.data.pointer = ctypes.addressof(data)
        prop.len = prop.totallen = length
        return prop

    def set_int(self, owner, name, value):
        for member in members(owner.prop):
            if member.name.decode() == name:
                member.data.val = value
                return
        self._add_member(self.properties(owner), self.int_member(name, value))

    def node(self, idname, name, inputs, node_time=None, stop_time=None):
        node = bNode(idname=idname.encode(), name=name.encode(), label=name.encode())
        self.keep.append(node)
        append(self.tree.nodes, node)
        for identifier, value in inputs:
            socket = bNodeSocket(identifier=identifier.encode(), name=identifier.encode(), in_out=1)
            if isinstance(value, int):
                record = bNodeSocketValueInt(value=value)
            elif value is not None:
                record = bNodeSocketValueVector(value=(ctypes.c_float * 3)(*value))
            else:
                record = None
            if record is not None:
                self.keep.append(record)
                socket.default_value = ctypes.addressof(record)
            self.keep.append(socket)
            append(node.inputs, socket)
        for identifier in ("OUTPUT", "NO_STOP"):
            socket = bNodeSocket(identifier=identifier.encode(), name=identifier.encode(), in_out=2)
            self.keep.append(socket)
            append(node.outputs, socket)
        if node_time is not None:
            self.set_int(node, "ip节点时间", node_time)
        if stop_time is not None:
            self.set_int(node, "ip停止时间", stop_time)
        return node

    def start(self, name, node_time=None, location=None, rotation=None):
        node = self.node("ZOMEK_NodeStart", name, [("start_frame", 0)], node_time)
        if location is not None:
            self._add_member(self.properties(node), self.float3_member("fvp3传递loc", location))
        if rotation is not None:
            self._add_member(self.properties(node), self.float3_member("fvp3传递euler", rotation))
        return node

    def step(self, name, node_time=None, stop_time=None, loc=(0, 0, 0), rot=(0, 0, 0), idname="ZOMEK_NodePSR"):
        inputs = [("INPUT", None), ("start_frame", 0), ("END_LOC", loc), ("END_ROT", rot)]
        return self.node(idname, name, inputs, node_time, stop_time)

    def link(self, from_node, output, to_node, input_="INPUT"):
        link = bNodeLink(
            fromnode=ctypes.addressof(from_node),
            tonode=ctypes.addressof(to_node),
            fromsock=ctypes.addressof(socket(from_node, output, outputs=True)),
            tosock=ctypes.addressof(socket(to_node, input_)),
        )
        self.keep.append(link)
        append(self.tree.links, link)
        socket(to_node, input_).link = ctypes.addressof(link)
        return link

    def collection(self, owner, name, count, make):
        """An IDP_IDPARRAY of count groups, group i holding the members make(i) returns."""
        elements = (IDProperty * max(count, 1))()
        self.keep.append(elements)
        for i in range(count):
            elements[i].type = bytes([IDP_GROUP])
            for member in make(i):
                self._add_member(elements[i], member)
        prop = IDProperty(type=bytes([IDP_IDPARRAY]), name=name.encode())
        prop.data.pointer = ctypes.addressof(elements)
        prop.len = prop.totallen = count
        self._add_member(self.properties(owner), prop)
        return elements

    def caches(self, owner, segments, points, fill=0.0):
        return {
            "cp缓存时刻索loc": self.collection(owner, "cp缓存时刻索loc", segments, lambda i: [self.int_member("idx", 0)]),
            "cp缓存曲线loc": self.collection(
                owner, "cp缓存曲线loc", points, lambda i: [self.float3_member("fvp3缓存loc", [fill] * 3)]
            ),
            "cp缓存时刻索euler": self.collection(owner, "cp缓存时刻索euler", segments, lambda i: [self.int_member("idx", 0)]),
            "cp缓存曲线euler": self.collection(
                owner, "cp缓存曲线euler", points, lambda i: [self.float3_member("fvp3缓存euler", [fill] * 3)]
            ),
        }

    @property
    def address(self):
        return ctypes.addressof(self.tree)


def example_chain():
    """S (start frame 10, path from (1, 2, 3)) -> A (20 frames, holds 5, to (10, 0, 0)) -> B (8 frames,
    to (20, 1, 0)): the tree and its three nodes."""
    t = Tree()
    s = t.start("S", 10, (1, 2, 3), (0.5, 0, 0))
    a = t.step("A", 20, 5, loc=(10, 0, 0), rot=(0, 0, 1))
    b = t.step("B", 8, loc=(20, 1, 0), rot=(0, 0, 2))
    t.link(s, "OUTPUT", a)
    t.link(a, "OUTPUT", b)
    return t, s, a, b


def members(group_address):
    found, address = [], 0
    if group_address:
        address = IDProperty.from_address(group_address).data.group.first
    while address:
        member = IDProperty.from_address(address)
        found.append(member)
        address = ctypes.cast(member.next, ctypes.c_void_p).value
    return found


def member(group_address, name):
    for candidate in members(group_address):
        if candidate.name.decode() == name:
            return candidate
    return None


def int_of(owner, name):
    found = member(owner.prop, name)
    return None if found is None else found.data.val


def socket(node, identifier, outputs=False):
    address = (node.outputs if outputs else node.inputs).first
    while address:
        candidate = bNodeSocket.from_address(address)
        if candidate.identifier.decode() == identifier:
            return candidate
        address = candidate.next
    raise KeyError(identifier)


def starts_at(node):
    return int_of(socket(node, "INPUT"), "ip接口开始时刻")


def socket_value(node, identifier):
    return bNodeSocketValueInt.from_address(socket(node, identifier).default_value).value


def element_member(elements, index, name):
    return member(ctypes.addressof(elements[index]), name)


def floats3(prop):
    return tuple(round(v, 4) for v in (ctypes.c_float * 3).from_address(prop.data.pointer))


def arrays(count):
    return [(ctypes.c_float * (3 * count))(*([-7.0] * (3 * count))) for _ in range(4)]


def points(array, count):
    return [tuple(round(array[3 * i + k], 4) for k in range(3)) for i in range(count)]


def creation_trace(label, name):
    """What creating a missing property prints: the label line, the wide line, the group line."""
    return (
        gbk("idpω是 NULL   0   ") + label.encode() + gbk("要找的字=" + name) + b"\n"
        + gbk("+++IDP_AddToGroup   0     ") + name.encode() + b"   \n"
    )


class Chain(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        lib = clib.load()
        void_p, int_p, float_p = ctypes.c_void_p, P(ctypes.c_int), P(ctypes.c_float)
        cls.update_export = clib.export(lib, "ΔΔUPDATE本链节点时刻", None, void_p, void_p)
        cls.count_export = clib.export(lib, "ΔΔ计算链节点数与路径点数", None, void_p, void_p, int_p, int_p)
        cls.curve_export = clib.export(
            lib, "ΔΔ计算本链节点曲线loc", None, void_p, ctypes.c_int, ctypes.c_int, float_p, float_p, float_p, float_p
        )
        cls.print_f3 = clib.export(lib, "ΔΔ打印f3LIB", None, ctypes.c_char_p, float_p)

    def setUp(self):
        self.t = Tree()

    def update(self, node):
        return clib.standard_output_of(lambda: self.update_export(self.t.address, ctypes.addressof(node)))

    def count(self, node, loc_total=0, rot_total=0):
        loc, rot = (ctypes.c_int * 2)(0, loc_total), (ctypes.c_int * 2)(0, rot_total)
        out = clib.standard_output_of(lambda: self.count_export(self.t.address, ctypes.addressof(node), loc, rot))
        return list(loc), list(rot), out

    def sample(self, node, location_count, rotation_count, size=32):
        out_arrays = arrays(size)
        captured = {}

        def call():
            captured["err"] = clib.standard_error_of(
                lambda: self.curve_export(ctypes.addressof(node), location_count, rotation_count, *out_arrays)
            )

        out = clib.standard_output_of(call)
        return out_arrays, out, captured["err"]


class Timeline(Chain):
    def chain(self, b_output="OUTPUT"):
        t = self.t
        s = t.start("S", 10)
        a = t.step("A", 20, 5)
        b = t.step("B", 8)
        t.link(s, "OUTPUT", a)
        t.link(a, b_output, b)
        return s, a, b

    def test_line_after_and_during_the_hold(self):
        for output, b_start, b_end in [("OUTPUT", 35, 43), ("NO_STOP", 30, 38)]:
            self.t = Tree()
            s, a, b = self.chain(output)
            self.update(b)
            self.assertEqual([int_of(s, "ip实际帧"), starts_at(a), int_of(a, "ip实际帧")], [10, 10, 35])
            self.assertEqual([starts_at(b), int_of(b, "ip实际帧")], [b_start, b_end])

    def test_start_frame_fed_by_another_chain(self):
        for feeder_end, b_start in [(50, 50), (20, 35)]:
            self.t = Tree()
            s, a, b = self.chain()
            x = self.t.step("X", 3, 0)
            self.t.set_int(x, "ip实际帧", feeder_end)
            self.t.link(x, "OUTPUT", b, "start_frame")
            self.update(s)
            self.assertEqual([starts_at(b), socket_value(b, "start_frame"), int_of(b, "ip实际帧")], [b_start, b_start, b_start + 8])

    def test_branching_chain(self):
        t = self.t
        s = t.start("S", 5)
        a = t.step("A", 4, 2)
        b = t.step("B", 6, 1)
        a2 = t.step("A2", 3)
        b2 = t.step("B2", 2)
        t.link(s, "OUTPUT", a)
        t.link(s, "NO_STOP", b)
        t.link(a, "NO_STOP", a2)
        t.link(b, "OUTPUT", b2)
        t.link(a2, "OUTPUT", b2, "start_frame")
        self.update(a2)
        self.assertEqual([int_of(n, "ip实际帧") for n in (s, a, b, a2)], [5, 11, 12, 12])
        self.assertEqual([starts_at(n) for n in (a, b, a2)], [5, 5, 9])
        self.assertEqual([starts_at(b2), socket_value(b2, "start_frame"), int_of(b2, "ip实际帧")], [12, 12, 14])

    def test_output_group_feeder_keeps_the_socket(self):
        s, a, b = self.chain()
        group = self.t.step("G", 1, idname="ZOMEK_NodeOutPutGroup")
        self.t.set_int(group, "ip实际帧", 99)
        self.t.link(group, "OUTPUT", b, "start_frame")
        bNodeSocketValueInt.from_address(socket(b, "start_frame").default_value).value = 40
        self.update(s)
        self.assertEqual([socket_value(b, "start_frame"), starts_at(b), int_of(b, "ip实际帧")], [40, 40, 48])

    def test_console_bytes(self):
        s, a, b = self.chain()
        self.t.set_int(s, "ip实际帧", 0)
        self.t.set_int(a, "ip实际帧", 0)
        self.t.set_int(b, "ip实际帧", 0)
        for node in (a, b):
            prop = self.t.int_member("ip接口开始时刻", 0)
            self.t._add_member(self.t.properties(socket(node, "INPUT")), prop)
        self.assertEqual(self.update(b), b"")
        self.t.set_int(b, "ip实际帧", 0)
        fresh = self.t.step("C", 1)
        fresh.label = b"Late"
        self.t.link(b, "OUTPUT", fresh)
        self.t.set_int(fresh, "ip实际帧", 0)
        self.t.properties(socket(fresh, "INPUT"))  # an empty group on the socket
        expected = creation_trace("Late", "ip接口开始时刻")
        self.assertEqual(self.update(s), expected)
        self.assertEqual(fresh.label, b"C")  # the label takes the name when a property is made
        self.assertEqual(int_of(fresh, "ip实际帧"), 44)

    def test_no_start_node(self):
        a = self.t.step("A", 1)
        b = self.t.step("B", 1)
        self.t.link(a, "OUTPUT", b)
        self.assertEqual(self.update(b), gbk(" 找不到开始节点    \n"))
        self.assertIsNone(int_of(b, "ip实际帧"))

    def test_loop_is_reported_and_ends(self):
        s, a, b = self.chain()
        self.t.link(b, "OUTPUT", a, "start_frame")
        err = clib.standard_error_of(lambda: self.update(s))
        self.assertEqual(err, gbk('ΔΔUPDATE本链节点时刻: the link from node "B" leads back to node "A" above it; that branch is not followed\n'))
        self.assertEqual(int_of(b, "ip实际帧"), 43)


class PathChain(Chain):
    """A start node with a transfer location and rotation, and a line of position/rotation nodes."""

    def chain(self, times):
        t = self.t
        s = t.start("S", 0, (1, 2, 3), (0.5, 0, 0))
        nodes, previous = [], s
        for k, time in enumerate(times):
            node = t.step("P%d" % k, time, loc=(10.0 * (k + 1), k, 0), rot=(0, 0, k + 1))
            for name in ("ip从开始第几个loc", "ip从开始第几个euler"):
                t.set_int(node, name, 9)
            t.link(previous, "OUTPUT", node)
            nodes.append(node)
            previous = node
        return s, nodes


class Count(PathChain):
    def test_counts_and_segment_indices(self):
        s, (a, b) = self.chain([20, 30])
        loc, rot, out = self.count(b, 5, 0)
        self.assertEqual((loc, rot), ([3, 55], [3, 50]))
        self.assertEqual([(int_of(n, "ip从开始第几个loc"), int_of(n, "ip从开始第几个euler")) for n in (a, b)], [(0, 0), (1, 1)])

    def test_other_node_type_stops_the_walk(self):
        t = self.t
        s, (a,) = self.chain([6])
        l = t.step("L", 9, idname="ZOMEK_NodeLoc")
        d = t.step("D", 4)
        t.link(a, "OUTPUT", l)
        t.link(l, "OUTPUT", d)
        loc, rot, out = self.count(s)
        self.assertEqual(loc, [2, 6])
        self.assertIn(gbk("不是类型    \n"), out)
        self.assertEqual(int_of(l, "ip从开始第几个loc"), 0)
        self.assertIsNone(int_of(d, "ip从开始第几个loc"))

    def test_console_bytes(self):
        s, (a,) = self.chain([20])
        loc, rot, out = self.count(s)
        transfer_loc, transfer_rot = member(s.prop, "fvp3传递loc"), member(s.prop, "fvp3传递euler")
        index_loc, index_rot = member(a.prop, "ip从开始第几个loc"), member(a.prop, "ip从开始第几个euler")
        expected = (
            b"  idpLoc->type 5   s   \n"
            + b" idpLoc  %d   idpRot %d\n" % (handle(ctypes.addressof(transfer_loc)), handle(ctypes.addressof(transfer_rot)))
            + gbk("第一个rot =   0.500000    0.000000   0.000000    \n")
            + gbk(" idp从开始第几个loc  %d  idp从开始第几个euler %d    \n" % (handle(ctypes.addressof(index_loc)), handle(ctypes.addressof(index_rot))))
            + gbk("iξ时刻nowL   21   从开始第几个loc= 0   P0\n")
            + gbk("iξ时刻nowE  21   从开始第几个euler= 0   P0\n")
            + b"maxV =  20     2    \n"
        )
        self.assertEqual(out, expected)

    def test_start_without_transfer_location(self):
        s = self.t.start("T", 0)
        loc, rot, out = self.count(s, 3, 4)
        self.assertEqual((loc, rot), ([0, 3], [0, 4]))
        self.assertEqual(
            out,
            b"return NULL   \n" * 2 + b" idpLoc  0   idpRot 0\n"
            + gbk("开始节点 没有 fvp3传递loc 属性    \n")
            + b"maxV =  0     0    \n",
        )


class Curve(PathChain):
    def test_caches_after_sampling(self):
        s, nodes = self.chain([4, 4])
        loc, rot, _ = self.count(s)
        caches = self.t.caches(s, 2, 9)
        (location_keys, location_curve, rotation_keys, rotation_curve), out, err = self.sample(s, loc[1], rot[1])
        self.assertEqual(err, b"")
        curve = points(location_curve, 10)
        self.assertEqual(curve[0], (1, 2, 3))
        self.assertEqual(curve[4], (10, 0, 0))
        self.assertEqual(curve[8], (20, 1, 0))
        self.assertEqual(curve[9], (-7, -7, -7))
        self.assertEqual(points(location_keys, 3), [(1, 2, 3), (10, 0, 0), (20, 1, 0)])
        self.assertEqual(points(rotation_curve, 9)[8], (0, 0, 2))
        self.assertEqual([element_member(caches["cp缓存时刻索loc"], i, "idx").data.val for i in range(2)], [1, 5])
        self.assertEqual([element_member(caches["cp缓存时刻索euler"], i, "idx").data.val for i in range(2)], [1, 5])
        cached = [floats3(element_member(caches["cp缓存曲线loc"], p, "fvp3缓存loc")) for p in range(9)]
        self.assertEqual(cached, curve[:9])
        cached_rot = [floats3(element_member(caches["cp缓存曲线euler"], p, "fvp3缓存euler")) for p in range(9)]
        self.assertEqual(cached_rot, points(rotation_curve, 9))

    def test_console_bytes(self):
        s, nodes = self.chain([1, 1])  # too short for the spline: straight lines
        loc, rot, _ = self.count(s)
        caches = self.t.caches(s, 2, 3, fill=0.25)
        _, out, err = self.sample(s, loc[1], rot[1])

        def half(tag, label, last, moments, curve_name):
            text = b"R maxV E=  2     3    \n" if tag == "E" else b"maxV  L=  2     3    \n"
            text += gbk("----V %s＝ ------------------------\n" % label) + b"  %f  %f   %f \n" % last
            for i, moment in enumerate((1, 2)):
                text += b" idp2=  %d \n" % handle(ctypes.addressof(element_member(moments, i, "idx")))
                text += gbk("  Liξ时刻 %s= %d   \n" % (tag, moment))
            return text + gbk("要找的字=  ") + curve_name.encode() + b"   \n"

        old = (ctypes.c_float * 3)(0.25, 0.25, 0.25)
        old_value = clib.standard_output_of(lambda: self.print_f3(b"LfR", old))
        expected = half("L", "最后一个 LOC=", (20, 1, 0), caches["cp缓存时刻索loc"], "cp缓存曲线loc")
        expected += half("E", "最后一个 ROT=", (0, 0, 2), caches["cp缓存时刻索euler"], "cp缓存曲线euler")
        expected += old_value * 3
        self.assertEqual(out, expected)
        self.assertEqual(err, b"")
        cached = [floats3(element_member(caches["cp缓存曲线loc"], p, "fvp3缓存loc")) for p in range(3)]
        self.assertEqual(cached, [(1, 2, 3), (10, 0, 0), (20, 1, 0)])

    def test_missing_elements_are_reported(self):
        s, nodes = self.chain([2, 2])
        loc, rot, _ = self.count(s)
        caches = self.t.caches(s, 1, 3)
        _, out, err = self.sample(s, loc[1], rot[1])
        last = handle(ctypes.addressof(element_member(caches["cp缓存曲线loc"], 2, "fvp3缓存loc")))
        self.assertIn(gbk("没有这个 idx   0   \n"), out)
        self.assertIn(gbk("没有  fvp3缓存loc 属性  %d   i=3    \n" % last), out)
        self.assertIn(gbk("没有  fvp3缓存loc 属性  %d   i=4    \n" % last), out)

    def test_smaller_count_is_rejected(self):
        s, nodes = self.chain([4, 4])
        loc, rot, _ = self.count(s)
        caches = self.t.caches(s, 2, 9, fill=0.5)
        (location_keys, location_curve, _, rotation_curve), out, err = self.sample(s, loc[1] - 1, rot[1])
        self.assertEqual(
            err,
            gbk("ΔΔ计算本链节点曲线loc: the location count 7 is smaller than the 8 frames of the counted chain; "
                "the location curve is not sampled\n"),
        )
        self.assertEqual(set(location_curve), {-7.0})
        self.assertEqual(set(location_keys), {-7.0})
        self.assertEqual(element_member(caches["cp缓存时刻索loc"], 0, "idx").data.val, 0)
        self.assertEqual(points(rotation_curve, 9)[8], (0, 0, 2))


if __name__ == "__main__":
    clib.main()
