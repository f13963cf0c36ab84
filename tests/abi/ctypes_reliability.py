"""The boundary under a memory limit, as the add-on meets it: a caption of 300 MB for a
printer, in a process whose address space cannot hold a formatted copy of it. The printer
reports one line on standard error and the process goes on."""
import os
import subprocess
import sys
import unittest

import clib_ctypes as clib

CHILD = r'''
import ctypes, resource, sys
sys.path.insert(0, sys.argv[1])
import clib_ctypes as clib
lib = clib.load()
print_v = clib.export(lib, "ΔΔ打印vLIB", None, ctypes.c_char_p, clib.Vector)
caption = b"c" * (300 * 1024 * 1024)
with open("/proc/self/status") as status:
    size_kb = [int(line.split()[1]) for line in status if line.startswith("VmSize:")][0]
limit = size_kb * 1024 + 100 * 1024 * 1024
resource.setrlimit(resource.RLIMIT_AS, (limit, limit))
print_v(caption, clib.Vector(1, 2, 3))
sys.stdout.write("went on\n")
'''


def under_sanitizers():
    return "asan" in os.environ.get("LD_PRELOAD", "")


class MemoryLimit(unittest.TestCase):
    @unittest.skipIf(under_sanitizers(), "the sanitizers' shadow memory does not fit an address-space limit")
    def test_a_caption_too_large_to_format_is_reported_and_the_host_goes_on(self):
        here = os.path.dirname(os.path.abspath(__file__))
        child = subprocess.run([sys.executable, "-c", CHILD, here], stdout=subprocess.PIPE,
                               stderr=subprocess.PIPE, timeout=120)
        self.assertEqual(child.returncode, 0, child.stderr)
        self.assertTrue(child.stdout.endswith(b"went on\n"))
        self.assertEqual(child.stderr, "ΔΔ打印vLIB: std::bad_alloc; the call did nothing more\n".encode())


if __name__ == "__main__":
    unittest.main()
