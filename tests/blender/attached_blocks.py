"""The blocks CLIB attached to Blender data, checked and released as Blender 2.7x releases them.

Blender frees a custom property together with its owner, with MEM_freeN. When the host's MEM_*
functions cannot be found (Debian's Blender exports none), CLIB gives every block it attaches
the header Blender 2.7x's default allocator keeps in front of a block: a size_t at address - 8
holding the block's length rounded up to 4, whose bit 0 (mapped with mmap) and bit 1 (aligned
block) are clear. That allocator releases such a block with the C library's free of the
header's address; this module does the same, so a block without its header fails here the way
it would fail in Blender, instead of leaking.

Python 3.5 syntax only.
"""
import bisect
import ctypes

import blender279 as b

MEM_MMAP_FLAG, MEM_ALIGNED_FLAG = 1, 2
HEADER_SIZE = ctypes.sizeof(ctypes.c_size_t)
# Element sizes of array subtypes, by type code.
ELEMENT_SIZES = (1, 4, 4, 12, 64, 0, 16, 8, 8)
HOST_FUNCTIONS = ("MEM_callocN", "MEM_mallocN", "MEM_freeN")

_libc = ctypes.CDLL(None)
_libc.free.argtypes = [ctypes.c_void_p]
_libc.free.restype = None
_libc.malloc_usable_size.argtypes = [ctypes.c_void_p]
_libc.malloc_usable_size.restype = ctypes.c_size_t


class _DlInfo(ctypes.Structure):
    _fields_ = [("fname", ctypes.c_char_p), ("fbase", ctypes.c_void_p), ("sname", ctypes.c_char_p),
                ("saddr", ctypes.c_void_p)]


def process_malloc():
    """The file whose malloc this process calls (Debian's Blender: jemalloc's), or None."""
    info = _DlInfo()
    address = ctypes.cast(_libc.malloc, ctypes.c_void_p).value
    if _libc.dladdr(ctypes.c_void_p(address), ctypes.byref(info)) == 0 or not info.fname:
        return None
    return info.fname.decode("utf-8", "replace")


def host_functions_found():
    """The MEM_* functions this process lets CLIB find (by name in its global scope)."""
    return [name for name in HOST_FUNCTIONS if hasattr(_libc, name)]


def _kind(prop):
    return ord(ctypes.string_at(prop + b.PROP_TYPE, 1))


def _subtype(prop):
    return ord(ctypes.string_at(prop + b.PROP_SUBTYPE, 1))


class TestBlocks(object):
    """The address ranges of the blocks a demo World made: everything else is CLIB's."""

    def __init__(self, worlds):
        # The World keeps its ctypes buffers in _blocks; their ranges are all this needs.
        ranges = sorted((ctypes.addressof(block), ctypes.sizeof(block)) for w in worlds for block in w._blocks)
        self.starts = [start for start, _ in ranges]
        self.ranges = ranges

    def holds(self, address):
        index = bisect.bisect_right(self.starts, address) - 1
        return index >= 0 and address < self.ranges[index][0] + self.ranges[index][1]


def round_up_4(length):
    return (length + 3) & ~3


class AttachedBlocks(object):
    """Every block CLIB attached under the given property groups: records, and the data
    buffers of arrays and strings it made; each with the length it was asked for."""

    def __init__(self, test_blocks):
        self.test_blocks = test_blocks
        self.blocks = {}  # address -> (length, what)

    def add_group_slot(self, owner, offset, where):
        """The group whose address is at owner + offset (a node's, a socket's, an ID's)."""
        group = b.read_pointer(owner, offset)
        if group:
            self._walk(group, where)

    def _walk(self, prop, where):
        name = b.read_text(prop, b.PROP_NAME, 64)
        what = "%s/%s" % (where, name or "(group)")
        kind = _kind(prop)
        if not self.test_blocks.holds(prop):
            self.blocks[prop] = (b.PROP_SIZE, "record " + what)
            data = b.read_pointer(prop, b.PROP_POINTER)
            if data and kind == b.IDP_ARRAY and _subtype(prop) < len(ELEMENT_SIZES):
                length = b.read_int(prop, b.PROP_LEN) * ELEMENT_SIZES[_subtype(prop)]
                self.blocks[data] = (length, "array data " + what)
            elif data and kind == b.IDP_STRING:
                self.blocks[data] = (b.read_int(prop, b.PROP_TOTALLEN), "text " + what)
        if kind == b.IDP_GROUP:
            for member in b.list_items(prop + b.PROP_GROUP):
                self._walk(member, what)
        elif kind == b.IDP_IDPARRAY:
            data = b.read_pointer(prop, b.PROP_POINTER)
            for index in range(b.read_int(prop, b.PROP_LEN)):
                self._walk(data + b.PROP_SIZE * index, "%s[%d]" % (what, index))

    def check_headers(self):
        """Failures: blocks whose header is not their length rounded up to 4 with both flag
        bits clear, or whose header does not begin an allocation of the process's malloc that
        holds the header and that many bytes."""
        failures = []
        for address, (length, what) in sorted(self.blocks.items()):
            header = ctypes.c_size_t.from_address(address - HEADER_SIZE).value
            if header != round_up_4(length):
                failures.append("%s (%d bytes) has the header %d (0x%x), expected %d" %
                                (what, length, header, header, round_up_4(length)))
                continue
            usable = _libc.malloc_usable_size(address - HEADER_SIZE)
            if usable < HEADER_SIZE + header:
                failures.append("%s: the process's malloc holds %d bytes at its header, fewer than the header "
                                "and %d bytes" % (what, usable, header))
        return failures

    def release_as_blender(self):
        """Each block released as Blender 2.7x's MEM_freeN releases a block of its default
        allocator: by the header's flag bits, then free() of the header's address. Blocks
        whose flags say mmap or aligned are reported and kept (Blender would munmap them or
        free another address). Returns the failures."""
        failures = []
        for address, (length, what) in sorted(self.blocks.items()):
            header = ctypes.c_size_t.from_address(address - HEADER_SIZE).value
            if header & MEM_MMAP_FLAG:
                failures.append("%s: header flag bit 0 (mmap) is set; kept" % what)
            elif header & MEM_ALIGNED_FLAG:
                failures.append("%s: header flag bit 1 (aligned) is set; kept" % what)
            else:
                _libc.free(address - HEADER_SIZE)
        self.blocks = {}
        return failures
