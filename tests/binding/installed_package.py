"""Run with the installed tree's package folder on PYTHONPATH and CLIB_LIBRARY unset: the clib
package comes from the installed tree and loads the installed library by itself."""
import os
import sys

import clib

expected = os.path.realpath(sys.argv[1])
if "CLIB_LIBRARY" in os.environ:
    sys.exit("CLIB_LIBRARY is set; this check is about finding the library without it")
lib = clib.load()
if os.path.realpath(lib.path) != expected:
    sys.exit("clib.load() found %s, expected %s" % (lib.path, expected))
out = clib.floats(0, 0, 0)
lib.f3十f3_f3(clib.floats(1, 2, 3), clib.floats(4, 5, 6), out)
if list(out) != [5, 7, 9]:
    sys.exit("f3十f3_f3 gave %r" % (list(out),))
text = lib.c__WCHAR_Utf8("ip属性")
value = text.text()
clib.release(text)
if value != "ip属性":
    sys.exit("c__WCHAR_Utf8 gave %r" % (value,))
print("installed package at %s loads %s" % (os.path.dirname(clib.__file__), lib.path))
