"""CLIB for Python: load libCLIB and call its exports with the boundary's exact types.

    import clib
    lib = clib.load()                       # beside the package, or $CLIB_LIBRARY
    out = clib.floats(0, 0, 0)
    lib.f3十f3_f3(clib.floats(1, 2, 3), clib.floats(4, 5, 6), out)      # out = 5, 7, 9
    name = lib.c__WCHAR_Utf8("ip属性")      # wide text goes in as str
    print(name.text())                      # "ip属性"
    clib.release(name)                      # malloc'd by CLIB: released once
    count = lib.iΔ返回网点数LIB(obj.as_pointer())  # Blender data by address (int)

Boundary forms (see clib.records and clib.exports for every kind):
- Blender data goes by address: an int from as_pointer(), or anything with as_pointer().
- f3, f4, f33, f44, d3 are caller arrays (clib.floats, clib.doubles), inputs and outputs.
- Vector (卍Vector), M3, M, Q go by value, except where an export takes a 卍Vector by
  address (m3Δ两v生成m3, mΔ两v生成m, the nearest searches, bΔΔ是在多边形内LIB): pass
  the record itself (ctypes passes its address) and expect it rewritten.
- Containers go by address: build inputs with Vi.of / Vf.of / Vv.of, pass empty records
  (Vi(), ViList(), VertexLinks(), WeightMap()) for outputs. The weight map is a container of
  WeightEntry (int index, float weight), 8 bytes each, ascending by index. ΔΔB3Line alone
  writes into the elements its output already has: give it Vv.of([(0, 0, 0)] * n).
- Text: const char* arguments take str (sent as UTF-8) or bytes; wide text arguments are str.
  Narrow string records come back by value in the console code page (GBK; .text() decodes);
  wide string records go in by address (WideString.holding).
- Ownership: char* results, containers returned by value or filled, string records with heap
  text and Vo results are malloc'd and the caller's: clib.release(value) frees each once.
  Addresses of Blender data that exports return are borrowed.
"""
from .exports import ARGUMENT_TYPES, EXPORTS, MARKERS, RESULT_TYPES, Address, OwnedText, Text, prototype, symbol_of
from .library import Library, MissingExport, load
from .memory import address, doubles, floats, ints, libc, release
from .records import (
    M, M3, Container, NarrowString, Q, Vector, VertexLink, VertexLinks, Vf, Vi, ViList, Vo, Vv, WeightEntry,
    WeightMap, WideString,
)

__all__ = [
    "load", "Library", "MissingExport", "release", "address", "floats", "doubles", "ints", "libc",
    "EXPORTS", "MARKERS", "ARGUMENT_TYPES", "RESULT_TYPES", "Address", "Text", "OwnedText", "prototype", "symbol_of",
    "Vector", "M3", "M", "Q", "Container", "Vi", "Vf", "Vv", "Vo", "ViList", "VertexLink", "VertexLinks",
    "WeightEntry", "WeightMap", "NarrowString", "WideString",
]
