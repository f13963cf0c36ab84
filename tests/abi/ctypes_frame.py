"""The frame's exports as the add-on calls them through ctypes."""
import ctypes
import unittest

import clib_ctypes as clib


class OpenFolder(unittest.TestCase):
    def test_missing_path_returns_file_not_found(self):
        lib = clib.load()
        open_folder = clib.export(lib, "OPEN_FLODER", ctypes.c_ssize_t, ctypes.c_char_p)
        self.assertEqual(open_folder("/no/such/path/at/all".encode()), 2)


if __name__ == "__main__":
    clib.main()
