"""Shared ctypes declarations for the ctypes tests: how the add-on sees libCLIB.so.

The library path comes from the CLIB_LIBRARY environment variable (set by CTest).
Only the Python standard library is used.
"""
import ctypes
import os
import sys
import tempfile
import unittest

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


class Vector(ctypes.Structure):
    """The 48-byte 卍Vector record: x, y, z, 12 unused bytes, three self-addresses."""

    _fields_ = [
        ("x", ctypes.c_float),
        ("y", ctypes.c_float),
        ("z", ctypes.c_float),
        ("unused", ctypes.c_char * 12),
        ("px", ctypes.c_void_p),
        ("py", ctypes.c_void_p),
        ("pz", ctypes.c_void_p),
    ]

    def xyz(self):
        return (self.x, self.y, self.z)


class M3(ctypes.Structure):
    _fields_ = [("v", ctypes.c_float * 9)]


class M(ctypes.Structure):
    _fields_ = [("v", ctypes.c_float * 16)]


class Q(ctypes.Structure):
    _fields_ = [("w", ctypes.c_float), ("x", ctypes.c_float), ("y", ctypes.c_float), ("z", ctypes.c_float)]


class Container(ctypes.Structure):
    """The four-word container record: bookkeeping, first, last, end of storage."""

    _fields_ = [
        ("bookkeeping", ctypes.c_void_p),
        ("first", ctypes.c_void_p),
        ("last", ctypes.c_void_p),
        ("end", ctypes.c_void_p),
    ]

    def items(self, ctype):
        """The elements as a list of ctype values (copies)."""
        if not self.first:
            return []
        count = (self.last - self.first) // ctypes.sizeof(ctype)
        return list((ctype * count).from_address(self.first))


def container_of(ctype, values, keep):
    """A container record over a ctypes array of values; keep receives the array, which must
    outlive the record. For inputs CLIB only reads: CLIB never frees or grows this storage."""
    array = (ctype * len(values))(*values)
    keep.append(array)
    record = Container()
    record.first = ctypes.addressof(array)
    record.last = record.end = record.first + ctypes.sizeof(array)
    return record


class NarrowString(ctypes.Structure):
    """The five-word narrow string record; text inline while the capacity is below 16."""

    _fields_ = [
        ("bookkeeping", ctypes.c_void_p),
        ("buffer", ctypes.c_char * 16),
        ("size", ctypes.c_size_t),
        ("capacity", ctypes.c_size_t),
    ]

    def bytes(self):
        if self.capacity < 16:
            return ctypes.string_at(ctypes.addressof(self) + 8, self.size)
        address = ctypes.c_void_p.from_buffer(self, 8).value
        return ctypes.string_at(address, self.size)


class WideString(ctypes.Structure):
    """The five-word wide string record; text inline while it fits 16 bytes."""

    _fields_ = [
        ("bookkeeping", ctypes.c_void_p),
        ("buffer", ctypes.c_char * 16),
        ("size", ctypes.c_size_t),
        ("capacity", ctypes.c_size_t),
    ]

    inline_units = 16 // ctypes.sizeof(ctypes.c_wchar)

    @classmethod
    def holding(cls, text, keep):
        """A record holding text; keep receives the buffer that must outlive the record."""
        record = cls()
        record.size = len(text)
        if len(text) < cls.inline_units:
            record.capacity = cls.inline_units - 1
            ctypes.memmove(ctypes.addressof(record) + 8, ctypes.create_unicode_buffer(text, cls.inline_units), 16)
        else:
            buffer = ctypes.create_unicode_buffer(text)
            keep.append(buffer)
            record.capacity = len(text)
            ctypes.c_void_p.from_buffer(record, 8).value = ctypes.addressof(buffer)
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
