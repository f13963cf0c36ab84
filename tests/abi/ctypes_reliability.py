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


HOSTILE_CHILD = r'''
import ctypes, os, sys
sys.path.insert(0, sys.argv[1])
import clib_ctypes as clib
lib = clib.load()
libc = ctypes.CDLL(None)
libc.free.argtypes = [ctypes.c_void_p]
print_v = clib.export(lib, "ΔΔ打印vLIB", None, ctypes.c_char_p, clib.Vector)
to_ansi = clib.export(lib, "c__wchar_char", ctypes.c_void_p, ctypes.c_wchar_p)
open_folder = clib.export(lib, "OPEN_FLODER", ctypes.c_ssize_t, ctypes.c_char_p)
for attempt in range(2):
    print_v("v".encode(), clib.Vector(1, 2, 3))
    text = to_ansi("ip属性")
    sys.stdout.write(ctypes.string_at(text).decode() + "\n")
    libc.free(text)
    sys.stdout.write("opened %d\n" % open_folder(sys.argv[1].encode()))
sys.stdout.flush()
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



class HostileEnvironment(unittest.TestCase):
    def test_settings_that_cannot_be_used_are_named_on_standard_error_and_the_calls_go_on(self):
        here = os.path.dirname(os.path.abspath(__file__))
        env = dict(os.environ, CLIB_CONSOLE_ENCODING="NO-SUCH-CONSOLE-CODEPAGE",
                   CLIB_ANSI_ENCODING="NO-SUCH-ANSI-CODEPAGE", CLIB_OPENER="/no/such/opener")
        child = subprocess.run([sys.executable, "-c", HOSTILE_CHILD, here], stdout=subprocess.PIPE,
                               stderr=subprocess.PIPE, timeout=60, env=env)
        self.assertEqual(child.returncode, 0, child.stderr)
        self.assertTrue(child.stdout.endswith(b"went on\n"), child.stdout)
        self.assertEqual(child.stdout.count("ip属性\n".encode()), 2)
        self.assertEqual(child.stdout.count(b"opened 31\n"), 2)
        # The code pages once per process, the opener at every call that cannot start it.
        opener_line = (b'OPEN_FLODER: the opener "/no/such/opener" could not be started '
                       b'(No such file or directory); set CLIB_OPENER\n')
        self.assertEqual(child.stderr.decode().splitlines(keepends=True), [
            'CLIB_CONSOLE_ENCODING: the code page "NO-SUCH-CONSOLE-CODEPAGE" is not known to this '
            'system; console text stays in UTF-8\n',
            'CLIB_ANSI_ENCODING: the code page "NO-SUCH-ANSI-CODEPAGE" is not known to this '
            'system; c__wchar_char returns UTF-8\n',
            opener_line.decode(),
            opener_line.decode()])


if __name__ == "__main__":
    unittest.main()
