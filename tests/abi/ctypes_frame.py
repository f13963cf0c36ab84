"""The frame's exports as the add-on calls them through ctypes."""
import ctypes
import os
import stat
import tempfile
import time
import unittest

import clib_ctypes as clib


class OpenFolder(unittest.TestCase):
    def setUp(self):
        lib = clib.load()
        self.open_folder = clib.export(lib, "OPEN_FLODER", ctypes.c_ssize_t, ctypes.c_char_p)
        self.folder = tempfile.TemporaryDirectory()
        self.received = os.path.join(self.folder.name, "received")
        self.opener = os.path.join(self.folder.name, "opener.sh")
        with open(self.opener, "w") as script:
            script.write('#!/bin/sh\nprintf %%s "$1" > "$0.tmp" && mv "$0.tmp" "%s"\n' % self.received)
        os.chmod(self.opener, stat.S_IRWXU)
        self.previous = os.environ.get("CLIB_OPENER")
        os.environ["CLIB_OPENER"] = self.opener

    def tearDown(self):
        if self.previous is None:
            os.environ.pop("CLIB_OPENER", None)
        else:
            os.environ["CLIB_OPENER"] = self.previous
        self.folder.cleanup()

    def test_missing_path_returns_file_not_found(self):
        result, printed = clib.result_and_output(lambda: self.open_folder("/no/such/路径".encode()))
        self.assertEqual(result, 2)
        self.assertEqual(printed, " c文件夹路径= ".encode("gbk") + "/no/such/路径 \n".encode())
        self.assertFalse(os.path.exists(self.received))

    def test_existing_folder_is_handed_to_the_opener(self):
        path = os.path.join(self.folder.name, "图 with spaces; 'and' \"quotes\"")
        os.mkdir(path)
        self.assertGreater(self.open_folder(path.encode()), 32)
        for _ in range(500):
            if os.path.exists(self.received):
                break
            time.sleep(0.01)
        with open(self.received, "rb") as received:
            self.assertEqual(received.read(), path.encode())


class Markers(unittest.TestCase):
    mangled = {
        "卐ARMATURE": "_ZN11卐ARMATUREaSERKS_",
        "卐CONTEXT": "_ZN10卐CONTEXTaSERKS_",
        "卐MATH": "_ZN7卐MATHaSERKS_",
        "卐OBJECT": "_ZN9卐OBJECTaSERKS_",
        "卐PROPERTY": "_ZN11卐PROPERTYaSERKS_",
    }

    def assign(self, name, left, right):
        lib = clib.load()
        operator = clib.export(lib, self.mangled[name], ctypes.c_void_p, ctypes.c_void_p, ctypes.c_void_p)
        return operator(ctypes.addressof(left), ctypes.addressof(right))

    def test_context_copies_its_pointer(self):
        left = (ctypes.c_ubyte * 16)(*([0xA5] * 16))
        right = (ctypes.c_ubyte * 16)(*range(16))
        self.assertEqual(self.assign("卐CONTEXT", left, right), ctypes.addressof(left))
        self.assertEqual(bytes(left), bytes(range(8)) + bytes([0xA5] * 8))
        self.assertEqual(bytes(right), bytes(range(16)))

    def test_other_markers_change_nothing(self):
        for name in ("卐ARMATURE", "卐MATH", "卐OBJECT", "卐PROPERTY"):
            with self.subTest(name=name):
                left = (ctypes.c_ubyte * 8)(*([0xA5] * 8))
                right = (ctypes.c_ubyte * 8)(*range(8))
                self.assertEqual(self.assign(name, left, right), ctypes.addressof(left))
                self.assertEqual(bytes(left), bytes([0xA5] * 8))


if __name__ == "__main__":
    clib.main()
