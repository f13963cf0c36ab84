"""The records that cross CLIB's boundary, as ctypes classes.

Sizes and offsets are those of the 64-bit boundary:

- Vector (卍Vector, the "v" of export names): 48 bytes; x, y, z floats at 0, 4, 8, 12 unused
  bytes, then three addresses at 24, 32, 40 that mean nothing to a receiver. Passed and
  returned by value, or by address where an export says so (it may then be rewritten).
- M3: 9 floats, M: 16 floats, rows first (row i holds elements [i][0..]); rows 0-2 are the
  axes, row 3 of an M the location. Q: 4 floats w, x, y, z. By value.
- Container (Vi, Vf, Vv, Vo and vectors of them): 4 words: a bookkeeping word (null), the
  address of the first element, the address just past the last, the address just past the
  reserved storage. Elements are contiguous: 4 bytes for int and float, 48 for a Vector, 8 for
  an object address, 32 for a nested container, 96 for a VertexLink, 8 for a WeightEntry.
  Passed by address; returned by value (V... exports) or as the address of a new record (Vo...).
- NarrowString: 5 words: bookkeeping, 16 bytes holding the text while the capacity is below 16
  (otherwise the text's address in their first 8), the length and the capacity in bytes
  (terminator excluded). WideString: the same in wchar_t units; inline while the capacity is
  below 16 / sizeof(wchar_t) units.

A container or string CLIB hands out owns malloc'd storage: give it to clib.release once.
Records built here from Python values (Vi.of, Vv.of, NarrowString.holding, ...) own Python
memory instead and must never be released.
"""
import ctypes

__all__ = [
    "Vector", "M3", "M", "Q", "Container", "Vi", "Vf", "Vv", "Vo", "ViList", "VertexLink",
    "VertexLinks", "WeightEntry", "WeightMap", "NarrowString", "WideString",
]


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

    def __repr__(self):
        return "Vector(%r, %r, %r)" % self.xyz()


class M3(ctypes.Structure):
    """A 3x3 matrix by value: 9 floats, row after row."""

    _fields_ = [("v", ctypes.c_float * 9)]

    def rows(self):
        return [list(self.v[3 * r : 3 * r + 3]) for r in range(3)]


class M(ctypes.Structure):
    """A 4x4 matrix by value: 16 floats, row after row; row 3 is the location."""

    _fields_ = [("v", ctypes.c_float * 16)]

    def rows(self):
        return [list(self.v[4 * r : 4 * r + 4]) for r in range(4)]


class Q(ctypes.Structure):
    """A quaternion by value: w, x, y, z."""

    _fields_ = [("w", ctypes.c_float), ("x", ctypes.c_float), ("y", ctypes.c_float), ("z", ctypes.c_float)]


class Container(ctypes.Structure):
    """The four-word container record: bookkeeping, first, last, end of storage.

    The base class knows no element type; the subclasses below do, and so can read their
    elements as Python values and release nested storage."""

    _fields_ = [
        ("bookkeeping", ctypes.c_void_p),
        ("first", ctypes.c_void_p),
        ("last", ctypes.c_void_p),
        ("end", ctypes.c_void_p),
    ]
    element = None

    def count(self, ctype=None):
        ctype = ctype or self.element
        if not self.first or not self.last:
            return 0
        return (self.last - self.first) // ctypes.sizeof(ctype)

    def items(self, ctype=None):
        """The elements as a list of ctype values (copies); ctype defaults to the class's."""
        ctype = ctype or self.element
        count = self.count(ctype)
        if not count:
            return []
        return list((ctype * count).from_address(self.first))

    def in_place(self):
        """The elements as a ctypes array over the container's own storage (no copy)."""
        count = self.count()
        return (self.element * count).from_address(self.first) if count else []

    def values(self):
        """The elements as plain Python values."""
        return [_plain(item) for item in self.items()]

    @classmethod
    def of(cls, values):
        """A record over a new ctypes array of values, for an input CLIB only reads. The array
        is kept on the record; CLIB never frees or grows this storage: do not release it."""
        array = (cls.element * len(values))(*[_element_of(cls.element, v) for v in values])
        record = cls()
        if len(values):
            record.first = ctypes.addressof(array)
            record.last = record.end = record.first + ctypes.sizeof(array)
        record._keep = array
        return record


def _element_of(ctype, value):
    if ctype is Vector and not isinstance(value, Vector):
        return Vector(*value)
    return value


def _plain(item):
    if isinstance(item, Vector):
        return item.xyz()
    if isinstance(item, Container):
        return item.values()
    if isinstance(item, (VertexLink, WeightEntry)):
        return item.values()
    return item


class Vi(Container):
    element = ctypes.c_int


class Vf(Container):
    element = ctypes.c_float


class Vv(Container):
    element = Vector


class Vo(Container):
    """A vector of object addresses."""

    element = ctypes.c_void_p


class ViList(Container):
    """A vector of Vi: one nested 32-byte container record per element."""

    element = Vi


class VertexLink(ctypes.Structure):
    """One vertex's links (卍点): three Vi, in this order."""

    _fields_ = [("faces", Vi), ("neighbours", Vi), ("ring", Vi)]

    def values(self):
        return (self.faces.values(), self.neighbours.values(), self.ring.values())


class VertexLinks(Container):
    element = VertexLink


class WeightEntry(ctypes.Structure):
    """One entry of the weight map: an int index, then its float weight (8 bytes)."""

    _fields_ = [("index", ctypes.c_int), ("weight", ctypes.c_float)]

    def values(self):
        return (self.index, self.weight)


class WeightMap(Container):
    """The map from candidate index to weight: a container of WeightEntry in ascending index
    order, each index at most once. Pass an empty record (or one CLIB filled before)."""

    element = WeightEntry

    def as_dict(self):
        return dict(entry.values() for entry in self.items())


class _StringRecord(ctypes.Structure):
    _fields_ = [
        ("bookkeeping", ctypes.c_void_p),
        ("buffer", ctypes.c_char * 16),
        ("size", ctypes.c_size_t),
        ("capacity", ctypes.c_size_t),
    ]
    unit = ctypes.c_char
    inline_units = 16

    def is_inline(self):
        return self.capacity < self.inline_units

    def text_address(self):
        if self.is_inline():
            return ctypes.addressof(self) + 8
        return ctypes.c_void_p.from_buffer(self, 8).value

    def units(self):
        """The text as a ctypes array copy of its units."""
        return (self.unit * self.size).from_address(self.text_address()) if self.size else []


class NarrowString(_StringRecord):
    """The five-word narrow string record; text inline while the capacity is below 16."""

    def bytes(self):
        return ctypes.string_at(self.text_address(), self.size) if self.size else b""

    def text(self, encoding="gbk"):
        """The text decoded; CLIB writes narrow strings in the console code page (GBK)."""
        return self.bytes().decode(encoding)

    @classmethod
    def holding(cls, data, keep=None):
        """A record holding bytes (a str is held as its UTF-8 bytes), for an input CLIB reads
        (its buffer stays Python's)."""
        if isinstance(data, str):
            data = data.encode("utf-8")
        record = cls()
        record.size = len(data)
        if len(data) < 16:
            record.capacity = 15
            ctypes.memmove(ctypes.addressof(record) + 8, data, len(data))
        else:
            buffer = ctypes.create_string_buffer(data)
            record._keep = buffer
            if keep is not None:
                keep.append(buffer)
            record.capacity = len(data)
            ctypes.c_void_p.from_buffer(record, 8).value = ctypes.addressof(buffer)
        return record

    @classmethod
    def for_output(cls):
        """An empty record for an export to write into (it may put its text on the heap:
        release it afterwards)."""
        record = cls()
        record.capacity = 15
        return record


class WideString(_StringRecord):
    """The five-word wide string record; text inline while it fits its 16 bytes."""

    unit = ctypes.c_wchar
    inline_units = 16 // ctypes.sizeof(ctypes.c_wchar)

    def text(self):
        return ctypes.wstring_at(self.text_address(), self.size) if self.size else ""

    @classmethod
    def holding(cls, text, keep=None):
        """A record holding text, for an input CLIB reads (its buffer stays Python's)."""
        record = cls()
        record.size = len(text)
        if len(text) < cls.inline_units:
            record.capacity = cls.inline_units - 1
            ctypes.memmove(ctypes.addressof(record) + 8, ctypes.create_unicode_buffer(text, cls.inline_units), 16)
        else:
            buffer = ctypes.create_unicode_buffer(text)
            record._keep = buffer
            if keep is not None:
                keep.append(buffer)
            record.capacity = len(text)
            ctypes.c_void_p.from_buffer(record, 8).value = ctypes.addressof(buffer)
        return record


for _record, _size in ((Vector, 48), (M3, 36), (M, 64), (Q, 16), (Container, 32), (VertexLink, 96),
                       (WeightEntry, 8), (NarrowString, 40), (WideString, 40)):
    assert ctypes.sizeof(_record) == _size, (_record.__name__, ctypes.sizeof(_record))
