"""The custom-property lookups as the add-on calls them, on a group built in Python."""
import ctypes
import unittest

import clib_ctypes as clib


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

IDP_INT = b"\x01"
IDP_GROUP = b"\x06"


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


def captured_stdout(call):
    """Runs call(); returns its result and the bytes it wrote on standard output."""
    results = []
    out = clib.standard_output_of(lambda: results.append(call()))
    return results[0], out


class Lookup(unittest.TestCase):
    def setUp(self):
        lib = clib.load()
        self.find = clib.export(lib, "idpΔΔ找字", ctypes.c_void_p, ctypes.c_void_p, ctypes.c_char_p)
        self.find_wide = clib.export(
            lib, "idpΔΔ找字wc", ctypes.c_void_p, ctypes.c_void_p, ctypes.c_wchar_p
        )
        self.group, self.members = build_group(["ip开始帧", "fvp3传递loc", "b", "ip开始帧"])
        self.address = ctypes.addressof(self.group)

    def test_finds_the_first_member_of_a_utf8_name(self):
        found = self.find(self.address, "ip开始帧".encode())
        self.assertEqual(found, ctypes.addressof(self.members[0]))
        self.assertEqual(IDProperty.from_address(found).data.val, 0)
        self.assertEqual(self.find(self.address, b"b"), ctypes.addressof(self.members[2]))

    def test_missing_names_and_the_groups_own_name_give_null_silently(self):
        for name in (b"group", b"B", b"ip", b""):
            result, out = captured_stdout(lambda: self.find(self.address, name))
            self.assertIsNone(result, name)
            self.assertEqual(out, b"", name)

    def test_null_group_prints_its_message(self):
        result, out = captured_stdout(lambda: self.find(None, b"b"))
        self.assertIsNone(result)
        self.assertEqual(out, b"  idp==NULL 0  \n")

    def test_wide_name_is_looked_up_as_utf8(self):
        self.assertEqual(self.find_wide(self.address, "fvp3传递loc"), ctypes.addressof(self.members[1]))
        result, out = captured_stdout(lambda: self.find_wide(self.address, "fvp3传递rot"))
        self.assertIsNone(result)
        self.assertEqual(out, b"return NULL   \n")


if __name__ == "__main__":
    clib.main()
