"""Shared ctypes declarations for the ctypes tests: how the add-on sees libCLIB.so.

The library path comes from the CLIB_LIBRARY environment variable (set by CTest). The records
come from the clib package in python/. Only the Python standard library is used.
"""
import ctypes
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))), "python"))
from clib import records  # noqa: E402

LIBRARY_PATH = os.environ.get("CLIB_LIBRARY", "")


def load():
    """Loads libCLIB.so as the add-on does."""
    return ctypes.CDLL(LIBRARY_PATH)


def export(lib, name, restype, *argtypes):
    """Resolves an export by its UTF-8 name and declares its signature."""
    function = lib[name]
    function.restype = restype
    function.argtypes = list(argtypes)
    return function


# The records are the clib package's own (python/clib/records.py), so these tests and the
# package's prototypes pass the same classes.
Vector, M3, M, Q, Container = records.Vector, records.M3, records.M, records.Q, records.Container
NarrowString, WideString = records.NarrowString, records.WideString


def container_of(ctype, values, keep):
    """A container record over a ctypes array of values; keep receives the array, which must
    outlive the record. For inputs CLIB only reads: CLIB never frees or grows this storage."""
    array = (ctype * len(values))(*values)
    keep.append(array)
    record = Container()
    record.first = ctypes.addressof(array)
    record.last = record.end = record.first + ctypes.sizeof(array)
    return record


libc = ctypes.CDLL(None)
libc.free.argtypes = [ctypes.c_void_p]
libc.free.restype = None
libc.fflush.argtypes = [ctypes.c_void_p]
libc.fflush.restype = ctypes.c_int


def output_of(descriptor, call):
    """The bytes the call writes on the file descriptor."""
    libc.fflush(None)
    saved = os.dup(descriptor)
    with tempfile.TemporaryFile() as sink:
        os.dup2(sink.fileno(), descriptor)
        try:
            call()
            libc.fflush(None)
        finally:
            os.dup2(saved, descriptor)
            os.close(saved)
        sink.seek(0)
        return sink.read()


def standard_output_of(call):
    """The bytes the call writes on file descriptor 1."""
    return output_of(1, call)


def result_and_output(call):
    """Runs call(); returns its result and the bytes it wrote on file descriptor 1."""
    results = []
    out = standard_output_of(lambda: results.append(call()))
    return results[0], out


def gbk(text):
    """Text in the console's code page, as CLIB prints its message literals."""
    return text.encode("gbk")


def standard_error_of(call):
    """The bytes the call writes on file descriptor 2."""
    return output_of(2, call)


def main():
    if not LIBRARY_PATH:
        print("CLIB_LIBRARY is not set", file=sys.stderr)
        sys.exit(2)
    unittest.main(verbosity=2)
