"""The clib package's Windows branch, on a faked platform (no Windows Python here): it looks
for CLIB.dll beside itself, loads it by its full path, and releases what CLIB.dll hands out
with the free of msvcrt.dll, the C runtime that clib.h names and the DLL imports."""
import ctypes
import importlib
import os
import re
import shutil
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
HEADER = os.path.join(ROOT, "include", "clib.h")


class LoadedLibrary(object):
    """Stands for a ctypes.CDLL: records which file was loaded and which addresses were freed."""

    def __init__(self, path, log):
        self.path = path
        self.log = log
        log.append(("load", path))
        self.free = self.Function(lambda address: log.append(("free", path, address)))

    class Function(object):
        def __init__(self, call):
            self.call = call
            self.argtypes = None
            self.restype = None

        def __call__(self, *arguments):
            return self.call(*arguments)


class FakedWindows(object):
    """os.name is "nt" and ctypes.CDLL records its calls while the package is imported from a
    copy of it, beside which a stand-in CLIB.dll is placed."""

    def __enter__(self):
        self.folder = tempfile.mkdtemp(prefix="clib-windows-branch-")
        shutil.copytree(os.path.join(ROOT, "python", "clib"), os.path.join(self.folder, "clib"))
        self.dll = os.path.join(self.folder, "clib", "CLIB.dll")
        with open(self.dll, "wb") as stand_in:
            stand_in.write(b"MZ")
        self.log = []
        self.saved = (os.name, ctypes.CDLL, dict(sys.modules), list(sys.path))
        os.name = "nt"
        ctypes.CDLL = lambda path, *rest, **named: LoadedLibrary(path, self.log)
        for name in list(sys.modules):
            if name == "clib" or name.startswith("clib."):
                del sys.modules[name]
        sys.path.insert(0, self.folder)
        self.clib = importlib.import_module("clib")
        return self

    def __exit__(self, *exception):
        os.name, ctypes.CDLL, modules, sys.path[:] = self.saved
        sys.modules.clear()
        sys.modules.update(modules)
        shutil.rmtree(self.folder, ignore_errors=True)


def header_c_runtime():
    with open(HEADER, encoding="utf-8") as header:
        match = re.search(r'#define CLIB_C_RUNTIME "([^"]+)"', header.read())
    return match.group(1) if match else None


class WindowsBranchTest(unittest.TestCase):
    def test_looks_for_the_dll_under_its_windows_name(self):
        with FakedWindows() as windows:
            self.assertEqual(windows.clib.library.library_names(), ["CLIB.dll"])

    def test_loads_the_dll_beside_the_package_by_its_full_path(self):
        saved = os.environ.pop("CLIB_LIBRARY", None)
        try:
            with FakedWindows() as windows:
                library = windows.clib.load()
                self.assertEqual(library.path, windows.dll)
                self.assertIn(("load", windows.dll), windows.log)
        finally:
            if saved is not None:
                os.environ["CLIB_LIBRARY"] = saved

    def test_releases_with_the_free_of_the_runtime_the_header_names(self):
        with FakedWindows() as windows:
            runtime = header_c_runtime()
            self.assertEqual(runtime, "msvcrt.dll")
            self.assertEqual(windows.clib.memory.WINDOWS_C_RUNTIME, runtime)
            self.assertIn(("load", runtime), windows.log)
            text = windows.clib.OwnedText(0x1234)
            windows.clib.release(text)
            self.assertIn(("free", runtime, 0x1234), windows.log)
            self.assertNotIn(("free", windows.dll, 0x1234), windows.log)


if __name__ == "__main__":
    unittest.main()
