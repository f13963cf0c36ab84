"""The custom-property exports as the add-on calls them, on groups, IDs and scenes built in Python."""
import ctypes
import os
import tempfile
import unittest

import clib_ctypes as clib
from clib_ctypes import gbk


class ListBase(ctypes.Structure):
    _fields_ = [("first", ctypes.c_void_p), ("last", ctypes.c_void_p)]


class IDPropertyData(ctypes.Structure):
    _fields_ = [
        ("pointer", ctypes.c_void_p),
        ("group", ListBase),
        ("val", ctypes.c_int),
        ("val2", ctypes.c_int),
    ]


class IDProperty(ctypes.Structure):
    pass


IDProperty._fields_ = [
    ("next", ctypes.POINTER(IDProperty)),
    ("prev", ctypes.POINTER(IDProperty)),
    ("type", ctypes.c_char),
    ("subtype", ctypes.c_char),
    ("flag", ctypes.c_short),
    ("name", ctypes.c_char * 64),
    ("saved", ctypes.c_int),
    ("data", IDPropertyData),
    ("len", ctypes.c_int),
    ("totallen", ctypes.c_int),
]


class ID(ctypes.Structure):
    _fields_ = [
        ("next", ctypes.c_void_p),
        ("prev", ctypes.c_void_p),
        ("newid", ctypes.c_void_p),
        ("lib", ctypes.c_void_p),
        ("name", ctypes.c_char * 66),
        ("flag", ctypes.c_short),
        ("tag", ctypes.c_short),
        ("pad_s1", ctypes.c_short),
        ("us", ctypes.c_int),
        ("icon_id", ctypes.c_int),
        ("properties", ctypes.c_void_p),
    ]


class Object(ctypes.Structure):
    _fields_ = [("id", ID), ("rest", ctypes.c_char * (1440 - 120))]


class Base(ctypes.Structure):
    pass


Base._fields_ = [
    ("next", ctypes.POINTER(Base)),
    ("prev", ctypes.POINTER(Base)),
    ("lay", ctypes.c_int),
    ("selcol", ctypes.c_int),
    ("flag", ctypes.c_int),
    ("sx", ctypes.c_short),
    ("sy", ctypes.c_short),
    ("object", ctypes.POINTER(Object)),
]


class Scene(ctypes.Structure):
    _fields_ = [
        ("id", ID),
        ("adt_camera_world_set", ctypes.c_void_p * 4),
        ("base", ListBase),
        ("rest", ctypes.c_char * (5472 - 168)),
    ]


for record, size, field, offset in [
    (IDProperty, 128, "data", 88),
    (IDProperty, 128, "len", 120),
    (ID, 120, "properties", 112),
    (Object, 1440, "id", 0),
    (Base, 40, "object", 32),
    (Scene, 5472, "base", 152),
]:
    assert ctypes.sizeof(record) == size and getattr(record, field).offset == offset, record

IDP_INT = b"\x01"
IDP_GROUP = b"\x06"
DASHES = b"---------------------------------------------------------- \n"


def build_group(names):
    """A group whose int members carry names (UTF-8) and values 0, 1, 2... in order."""
    group = IDProperty(type=IDP_GROUP, name=b"group")
    members = [IDProperty(type=IDP_INT, name=name.encode()) for name in names]
    for index, member in enumerate(members):
        member.data.val = index
        if index > 0:
            member.prev = ctypes.pointer(members[index - 1])
            members[index - 1].next = ctypes.pointer(member)
    if members:
        group.data.group.first = ctypes.addressof(members[0])
        group.data.group.last = ctypes.addressof(members[-1])
    group.len = len(members)
    return group, members


def build_scene(names):
    """A scene whose bases, in order, hold objects with the given names (ID names "OB" + name)."""
    objects = [Object() for _ in names]
    for ob, name in zip(objects, names):
        ob.id.name = ("OB" + name).encode()
    bases = [Base(object=ctypes.pointer(ob)) for ob in objects]
    for index in range(1, len(bases)):
        bases[index].prev = ctypes.pointer(bases[index - 1])
        bases[index - 1].next = ctypes.pointer(bases[index])
    scene = Scene()
    if bases:
        scene.base.first = ctypes.addressof(bases[0])
        scene.base.last = ctypes.addressof(bases[-1])
    return scene, objects, bases


def member_names(group):
    names, address = [], group.data.group.first
    while address:
        member = IDProperty.from_address(address)
        names.append(member.name.decode())
        address = ctypes.cast(member.next, ctypes.c_void_p).value
    return names


class Exports(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        lib = clib.load()
        void_p, char_p, wchar_p = ctypes.c_void_p, ctypes.c_char_p, ctypes.c_wchar_p
        cls.find = clib.export(lib, "idpΔΔ找字", void_p, void_p, char_p)
        cls.find_wide = clib.export(lib, "idpΔΔ找字wc", void_p, void_p, wchar_p)
        cls.find_listing = clib.export(lib, "idpΔΔ找字wcDB", void_p, void_p, wchar_p)
        cls.list_all = clib.export(lib, "idpΔΔ找所有字", void_p, char_p, void_p)
        cls.print_names = clib.export(lib, "ΔΔidp打字", None, void_p)
        cls.objects_named = clib.export(
            lib, "VoΔΔ找属性里所有物", ctypes.POINTER(clib.Container), void_p, void_p
        )
        cls.object_named = clib.export(lib, "oΔΔ找物按字", void_p, void_p, char_p)
        cls.make_dictionary = clib.export(lib, "ΔΔ创建字典属性", None, void_p, void_p)


class Lookup(Exports):
    def setUp(self):
        self.group, self.members = build_group(["ip开始帧", "fvp3传递loc", "b", "ip开始帧"])
        self.address = ctypes.addressof(self.group)

    def test_finds_the_first_member_of_a_utf8_name(self):
        found = self.find(self.address, "ip开始帧".encode())
        self.assertEqual(found, ctypes.addressof(self.members[0]))
        self.assertEqual(IDProperty.from_address(found).data.val, 0)
        self.assertEqual(self.find(self.address, b"b"), ctypes.addressof(self.members[2]))

    def test_missing_names_and_the_groups_own_name_give_null_silently(self):
        for name in (b"group", b"B", b"ip", b""):
            result, out = clib.result_and_output(lambda: self.find(self.address, name))
            self.assertIsNone(result, name)
            self.assertEqual(out, b"", name)

    def test_null_group_prints_its_message(self):
        for call in (
            lambda: self.find(None, b"b"),
            lambda: self.find_wide(None, "b"),
            lambda: self.find_listing(None, "b"),
        ):
            result, out = clib.result_and_output(call)
            self.assertIsNone(result)
            self.assertEqual(out, b"  idp==NULL 0  \n")

    def test_wide_name_is_looked_up_as_utf8(self):
        self.assertEqual(self.find_wide(self.address, "fvp3传递loc"), ctypes.addressof(self.members[1]))
        result, out = clib.result_and_output(lambda: self.find_wide(self.address, "fvp3传递rot"))
        self.assertIsNone(result)
        self.assertEqual(out, b"return NULL   \n")

    def listing_line(self, name):
        return gbk(" 拥有的属性 = " + name + "   ") + name.encode() + b"  \n"

    def test_listing_lookup_lists_members_up_to_the_match(self):
        result, out = clib.result_and_output(lambda: self.find_listing(self.address, "fvp3传递loc"))
        self.assertEqual(result, ctypes.addressof(self.members[1]))
        self.assertEqual(out, self.listing_line("ip开始帧") + self.listing_line("fvp3传递loc"))

    def test_listing_lookup_without_a_match_ends_with_the_first_address_as_an_int(self):
        result, out = clib.result_and_output(lambda: self.find_listing(self.address, "c"))
        self.assertIsNone(result)
        first = ctypes.c_int32(ctypes.addressof(self.members[0]) & 0xFFFFFFFF).value
        listing = b"".join(self.listing_line(name) for name in ["ip开始帧", "fvp3传递loc", "b", "ip开始帧"])
        self.assertEqual(out, listing + b"  lb->first=  %d \n" % first)

    def test_name_listings(self):
        result, out = clib.result_and_output(lambda: self.list_all("标签".encode(), self.address))
        self.assertIsNone(result)
        names = ["ip开始帧", "fvp3传递loc", "b", "ip开始帧"]
        self.assertEqual(out, b"".join("标签".encode() + gbk(" 字典=  ") + n.encode() + b"\n" for n in names) + DASHES)
        _, out = clib.result_and_output(lambda: self.print_names(self.address))
        self.assertEqual(out, b"".join(gbk("c＝") + n.encode() + b"\n" for n in names) + gbk("i计＝4\n"))

    def test_listings_of_an_empty_and_a_null_group(self):
        empty, _ = build_group([])
        _, out = clib.result_and_output(lambda: self.print_names(ctypes.addressof(empty)))
        self.assertEqual(out, gbk("i计＝0\n"))
        _, out = clib.result_and_output(lambda: self.list_all(b"x", ctypes.addressof(empty)))
        self.assertEqual(out, DASHES)
        _, out = clib.result_and_output(lambda: (self.print_names(None), self.list_all(b"x", None)))
        self.assertEqual(out, b"")


class ObjectsByName(Exports):
    def setUp(self):
        self.scene, self.objects, self.bases = build_scene(["Cube", "Sphere"])
        self.cube, self.sphere = (ctypes.addressof(ob) for ob in self.objects)

    def take(self, record):
        """The object addresses of a returned vector, which is then freed as its owner must."""
        addresses = [ctypes.c_void_p(a).value for a in record.contents.items(ctypes.c_void_p)]
        clib.libc.free(record.contents.first)
        clib.libc.free(ctypes.cast(record, ctypes.c_void_p))
        return addresses

    def test_a_member_named_like_an_objects_id_name_finds_it(self):
        group, _ = build_group(["OBCube"])
        record, out = clib.result_and_output(lambda: self.objects_named(ctypes.addressof(group), ctypes.addressof(self.scene)))
        self.assertEqual(self.take(record), [self.cube])
        self.assertEqual(
            out,
            gbk("场景物名=  OBCube\ns属性名=  OBCube\n找到了一个物体  OBCube\n")
            + gbk("场景物名=  OBSphere\ns属性名=  OBCube\n"),
        )

    def test_objects_come_in_base_order_each_once(self):
        group, _ = build_group(["OBSphere", "Cube", "OBCube", "OBSphere"])
        record, _ = clib.result_and_output(lambda: self.objects_named(ctypes.addressof(group), ctypes.addressof(self.scene)))
        self.assertEqual(self.take(record), [self.cube, self.sphere])

    def test_null_group_gives_null_after_its_message(self):
        record, out = clib.result_and_output(lambda: self.objects_named(None, ctypes.addressof(self.scene)))
        self.assertFalse(record)
        self.assertEqual(out, gbk("找不到属性"))

    def test_an_object_by_its_full_id_name_only(self):
        scene = ctypes.addressof(self.scene)
        self.assertEqual(self.object_named(scene, b"OBSphere"), self.sphere)
        for name in (b"Cube", b"OBCub", b"obCube"):
            result, out = clib.result_and_output(lambda: self.object_named(scene, name))
            self.assertIsNone(result, name)
            self.assertEqual(out, b"")


def release_attached(address):
    """Frees a block the library attached as Blender's default allocator does: the size_t in
    front of the block holds its length rounded up to 4 with both flag bits clear, and the
    runtime's free() takes the header's address."""
    header = ctypes.c_size_t.from_address(address - ctypes.sizeof(ctypes.c_size_t)).value
    assert header & 3 == 0, "flag bits set in a block header: %d" % header
    clib.libc.free(address - ctypes.sizeof(ctypes.c_size_t))
    return header


class DictionaryProperty(Exports):
    def setUp(self):
        self.ob = Object()
        self.ob.id.name = b"OBCube"
        self.made = []  # records the library attached to Python-owned data
        handle, self.log_path = tempfile.mkstemp()
        os.close(handle)
        os.environ["CLIB_DEBUG_LOG"] = self.log_path

    def tearDown(self):
        del os.environ["CLIB_DEBUG_LOG"]
        os.remove(self.log_path)
        for address in self.made:
            release_attached(address)

    def call(self):
        return clib.result_and_output(lambda: self.make_dictionary(None, ctypes.addressof(self.ob.id)))[1]

    def log(self):
        with open(self.log_path, "rb") as log:
            return log.read()

    trace = gbk("idpω是 NULL   0   要找的字=ip属性\n")
    created = gbk("创建了属性   0      \n")

    def test_an_int_is_created_once_in_the_ids_group(self):
        group, _ = build_group(["LL"])
        self.ob.id.properties = ctypes.addressof(group)
        first, second = self.call(), self.call()
        self.assertEqual(member_names(group), ["LL", "ip属性"])
        self.assertEqual(group.len, 2)
        made = IDProperty.from_address(group.data.group.last)
        self.made.append(group.data.group.last)
        self.assertEqual(ctypes.c_size_t.from_address(group.data.group.last - 8).value, ctypes.sizeof(IDProperty))
        self.assertEqual((made.type, made.flag, made.data.val, made.len), (IDP_INT, 0, 0, 0))
        self.assertEqual(first, self.trace + gbk("+++IDP_AddToGroup   0     ") + "ip属性   \n".encode() + self.created)
        self.assertEqual(second, self.created)
        self.assertEqual(self.log(), gbk("  属性->") + "ip属性\r\n".encode())

    def test_an_existing_value_is_reported(self):
        group, members = build_group(["LL", "ip属性"])
        members[1].data.val = 7
        self.ob.id.properties = ctypes.addressof(group)
        self.assertEqual(self.call(), gbk("创建了属性   7      \n"))
        self.assertEqual(group.len, 2)
        self.assertEqual(self.log(), b"")

    def test_an_id_without_properties_gets_the_new_group(self):
        out = self.call()
        self.assertTrue(self.ob.id.properties)
        group = IDProperty.from_address(self.ob.id.properties)
        self.made += [group.data.group.first, self.ob.id.properties]
        self.assertEqual((group.name, group.type, group.flag, group.len), (b"goup1", IDP_GROUP, 0x81, 1))
        self.assertEqual(member_names(group), ["ip属性"])
        self.assertEqual(IDProperty.from_address(group.data.group.first).flag, 0x81)
        self.assertEqual(
            out,
            b"  idp==NULL 0  \n" * 2 + self.trace + gbk("+++ idpΩ is NULL ->data.val=  0    ") + "ip属性   \n".encode() + self.created,
        )
        self.assertEqual(self.call(), self.created)


if __name__ == "__main__":
    clib.main()
