"""Releasing what CLIB hands out, and small builders of caller arrays.

Everything an export hands to its caller comes from the C library's malloc: the text of a
char* result, the element storage of a container returned by value or filled through an
argument, the heap text of a string record, and a Vo record together with its storage. The
caller owns it and no export frees it; release() is the one call that does, with the C
library's free (on Windows, msvcrt.dll's, the runtime CLIB.dll uses).
"""
import ctypes
import ctypes.util
import os

from . import exports, records

__all__ = ["release", "libc", "floats", "doubles", "ints", "address"]


# The C runtime CLIB.dll imports (CLIB_C_RUNTIME in clib.h): its free releases what the DLL
# hands out, whatever runtime the Python that loads it was built with.
WINDOWS_C_RUNTIME = "msvcrt.dll"


def _load_libc():
    if os.name == "nt":
        return ctypes.CDLL(WINDOWS_C_RUNTIME)
    try:
        return ctypes.CDLL(None)
    except OSError:
        return ctypes.CDLL(ctypes.util.find_library("c"))


libc = _load_libc()
libc.free.argtypes = [ctypes.c_void_p]
libc.free.restype = None


def _free(address):
    if address:
        libc.free(address)


def _release_container(record):
    element = record.element
    if element is not None and record.first:
        if issubclass(element, records.Container):
            for nested in record.in_place():
                _release_container(nested)
        elif element is records.VertexLink:
            for link in record.in_place():
                for nested in (link.faces, link.neighbours, link.ring):
                    _release_container(nested)
    _free(record.first)
    record.first = record.last = record.end = None


def release(value):
    """Frees what an export handed out, once; afterwards value holds nothing.

    - an OwnedText (char* result): its buffer;
    - a container record (returned by value, or an output the export filled): its element
      storage and that of nested containers (give the typed record: Vi, Vv, ViList,
      VertexLinks, WeightMap; a plain Container frees only its own storage);
    - a pointer to a container (Vo result): the storage, then the record itself;
    - a NarrowString or WideString: its heap text (inline text needs nothing);
    - None or a null result: nothing.

    Never give it records built from Python values (Vi.of, NarrowString.holding, ...)."""
    if value is None:
        return
    if isinstance(value, exports.OwnedText):
        _free(ctypes.cast(value, ctypes.c_void_p).value)
        value.value = None
    elif isinstance(value, records.Container):
        _release_container(value)
    elif isinstance(value, ctypes._Pointer) and issubclass(value._type_, records.Container):
        if value:
            _release_container(value.contents)
            _free(ctypes.cast(value, ctypes.c_void_p).value)
            ctypes.c_void_p.from_address(ctypes.addressof(value)).value = None
    elif isinstance(value, (records.NarrowString, records.WideString)):
        if not value.is_inline():
            _free(value.text_address())
        ctypes.memset(ctypes.addressof(value), 0, ctypes.sizeof(value))
        value.capacity = value.inline_units - 1
    else:
        raise TypeError("clib.release takes what an export returned or filled, not %r" % (value,))


def floats(*values):
    """A float array (an f3, f4, f33, f44 or any float output) of the given values."""
    return (ctypes.c_float * len(values))(*values)


def doubles(*values):
    return (ctypes.c_double * len(values))(*values)


def ints(*values):
    return (ctypes.c_int * len(values))(*values)


def address(value):
    """A Blender address as a plain int: an int stays, anything with as_pointer() gives it."""
    if value is None:
        return None
    return value.as_pointer() if hasattr(value, "as_pointer") else int(value)
