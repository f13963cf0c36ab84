"""Blender 2.79 data built in this process's memory, laid out as Blender holds it.

Enough of the structures for what an add-on hands CLIB during a chain animation: objects with
their transforms and parents, meshes with shape keys, scenes with bases and a context, node
trees with nodes, sockets and links, and ID properties (ints, float and double arrays, groups and
collections). Every structure is a zeroed block of its full size; fields are written at their
offsets. A World keeps every block alive for as long as it lives.

Python 3.5 syntax only, so that the same module runs inside Blender 2.7x.
"""
import ctypes
import struct

# Sizes and offsets of Blender 2.79's structures (64-bit).
ID_SIZE, ID_NAME, ID_PROPERTIES = 120, 32, 112
PROP_SIZE, PROP_TYPE, PROP_SUBTYPE, PROP_NAME = 128, 16, 17, 20
PROP_POINTER, PROP_GROUP, PROP_VAL, PROP_VAL2, PROP_LEN, PROP_TOTALLEN = 88, 96, 112, 116, 120, 124
IDP_STRING, IDP_INT, IDP_FLOAT, IDP_ARRAY, IDP_GROUP, IDP_DOUBLE, IDP_IDPARRAY = 0, 1, 2, 5, 6, 8, 9

OBJECT_SIZE, OBJECT_TYPE, OBJECT_PARENT, OBJECT_DATA = 1440, 136, 216, 296
OBJECT_LOC, OBJECT_SIZE_FIELD, OBJECT_ROT, OBJECT_OBMAT, OBJECT_PARENTINV = 464, 500, 536, 624, 688
OB_MESH = 1

MESH_SIZE, MESH_KEY, MESH_MPOLY, MESH_MLOOP, MESH_MVERT = 1416, 144, 168, 184, 232
MESH_TOTVERT, MESH_TOTPOLY, MESH_TOTLOOP = 1320, 1336, 1340
MVERT_SIZE, MPOLY_SIZE, MLOOP_SIZE = 20, 12, 8

KEY_SIZE, KEY_REFKEY, KEY_ELEMSIZE, KEY_BLOCK, KEY_FROM, KEY_TOTKEY = 224, 128, 168, 176, 200, 208
KEYBLOCK_SIZE, KEYBLOCK_TOTELEM, KEYBLOCK_DATA, KEYBLOCK_NAME = 184, 32, 40, 48

SCENE_SIZE, SCENE_BASE = 5472, 152
BASE_SIZE, BASE_OBJECT = 40, 32
CONTEXT_SIZE, CONTEXT_SCENE = 88, 80

SOCKET_SIZE, SOCKET_PROP, SOCKET_IDENTIFIER, SOCKET_NAME = 352, 24, 32, 96
SOCKET_TYPE, SOCKET_IN_OUT, SOCKET_DEFAULT_VALUE, SOCKET_LINK = 168, 174, 256, 296
SOCK_VECTOR, SOCK_INT = 1, 6
SOCK_IN, SOCK_OUT = 1, 2
LINK_SIZE, LINK_FROMNODE, LINK_TONODE, LINK_FROMSOCK, LINK_TOSOCK = 56, 16, 24, 32, 40
NODE_SIZE, NODE_PROP, NODE_IDNAME, NODE_NAME, NODE_INPUTS, NODE_OUTPUTS, NODE_LABEL = 472, 24, 40, 104, 200, 216, 320
TREE_SIZE, TREE_IDNAME, TREE_NODES, TREE_LINKS = 440, 136, 224, 240


def _pointer(address, offset):
    return ctypes.c_void_p.from_address(address + offset)


def read_pointer(address, offset=0):
    return _pointer(address, offset).value or 0


def write_pointer(address, offset, value):
    _pointer(address, offset).value = value or None


def write_text(address, offset, text, room):
    data = text.encode("utf-8") if isinstance(text, str) else text
    assert len(data) < room, (text, room)
    ctypes.memmove(address + offset, data + b"\0", len(data) + 1)


def read_text(address, offset, room):
    return ctypes.string_at(address + offset, room).split(b"\0", 1)[0].decode("utf-8")


def write_floats(address, values):
    (ctypes.c_float * len(values)).from_address(address)[:] = [float(v) for v in values]


def read_floats(address, count):
    return list((ctypes.c_float * count).from_address(address))


def read_int(address, offset=0):
    return ctypes.c_int.from_address(address + offset).value


def write_int(address, offset, value):
    ctypes.c_int.from_address(address + offset).value = value


def append_link(list_address, link):
    """Blender's list append: a link's next/prev words lead its structure."""
    last = read_pointer(list_address, 8)
    write_pointer(link, 0, 0)
    write_pointer(link, 8, last)
    if last:
        write_pointer(last, 0, link)
    else:
        write_pointer(list_address, 0, link)
    write_pointer(list_address, 8, link)


def list_items(list_address):
    item = read_pointer(list_address, 0)
    while item:
        yield item
        item = read_pointer(item, 0)


class World(object):
    """Owner of every block built; blocks live as long as the world."""

    def __init__(self):
        self._blocks = []

    def block(self, size):
        buffer = ctypes.create_string_buffer(size)
        self._blocks.append(buffer)
        return ctypes.addressof(buffer)

    # ID properties -------------------------------------------------------------------------

    def property(self, kind, name, subtype=0):
        prop = self.block(PROP_SIZE)
        ctypes.c_char.from_address(prop + PROP_TYPE).value = bytes([kind])
        ctypes.c_char.from_address(prop + PROP_SUBTYPE).value = bytes([subtype])
        write_text(prop, PROP_NAME, name, 64)
        return prop

    def int_property(self, name, value):
        prop = self.property(IDP_INT, name)
        write_int(prop, PROP_VAL, value)
        return prop

    def array_property(self, name, values, element=IDP_FLOAT):
        prop = self.property(IDP_ARRAY, name, element)
        ctype = {IDP_FLOAT: ctypes.c_float, IDP_DOUBLE: ctypes.c_double, IDP_INT: ctypes.c_int}[element]
        data = self.block(ctypes.sizeof(ctype) * max(len(values), 1))
        (ctype * len(values)).from_address(data)[:] = list(values)
        write_pointer(prop, PROP_POINTER, data)
        write_int(prop, PROP_LEN, len(values))
        write_int(prop, PROP_TOTALLEN, len(values))
        return prop

    def group(self, name, members=()):
        group = self.property(IDP_GROUP, name)
        for member in members:
            self.add_to_group(group, member)
        return group

    def add_to_group(self, group, member):
        append_link(group + PROP_GROUP, member)
        write_int(group, PROP_LEN, read_int(group, PROP_LEN) + 1)
        return member

    def collection(self, name, elements):
        """An IDP_IDPARRAY whose elements are copies of the given properties (usually groups),
        held contiguously as Blender holds them."""
        prop = self.property(IDP_IDPARRAY, name)
        data = self.block(PROP_SIZE * max(len(elements), 1))
        for index, element in enumerate(elements):
            ctypes.memmove(data + PROP_SIZE * index, element, PROP_SIZE)
        write_pointer(prop, PROP_POINTER, data)
        write_int(prop, PROP_LEN, len(elements))
        write_int(prop, PROP_TOTALLEN, len(elements))
        return prop

    def collection_element(self, collection, index):
        assert 0 <= index < read_int(collection, PROP_LEN)
        return read_pointer(collection, PROP_POINTER) + PROP_SIZE * index

    def properties_of(self, owner, offset):
        """The property group at owner+offset, made when there is none."""
        group = read_pointer(owner, offset)
        if not group:
            group = self.group("")
            write_pointer(owner, offset, group)
        return group

    # Objects, meshes, shape keys, scenes ---------------------------------------------------

    def object(self, name, kind=0, data=0, parent=0, loc=(0, 0, 0), rot=(0, 0, 0), size=(1, 1, 1)):
        ob = self.block(OBJECT_SIZE)
        write_text(ob, ID_NAME, "OB" + name, 66)
        ctypes.c_short.from_address(ob + OBJECT_TYPE).value = kind
        write_pointer(ob, OBJECT_DATA, data)
        write_pointer(ob, OBJECT_PARENT, parent)
        write_floats(ob + OBJECT_LOC, loc)
        write_floats(ob + OBJECT_ROT, rot)
        write_floats(ob + OBJECT_SIZE_FIELD, size)
        identity = [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1]
        write_floats(ob + OBJECT_OBMAT, identity)
        write_floats(ob + OBJECT_PARENTINV, identity)
        return ob

    def mesh(self, name, vertices, polygons):
        me = self.block(MESH_SIZE)
        write_text(me, ID_NAME, "ME" + name, 66)
        mvert = self.block(MVERT_SIZE * len(vertices))
        for index, co in enumerate(vertices):
            write_floats(mvert + MVERT_SIZE * index, co)
        loops = [v for polygon in polygons for v in polygon]
        mloop = self.block(MLOOP_SIZE * max(len(loops), 1))
        for index, v in enumerate(loops):
            write_int(mloop, MLOOP_SIZE * index, v)
        mpoly = self.block(MPOLY_SIZE * max(len(polygons), 1))
        start = 0
        for index, polygon in enumerate(polygons):
            write_int(mpoly, MPOLY_SIZE * index, start)
            write_int(mpoly, MPOLY_SIZE * index + 4, len(polygon))
            start += len(polygon)
        write_pointer(me, MESH_MVERT, mvert)
        write_pointer(me, MESH_MLOOP, mloop)
        write_pointer(me, MESH_MPOLY, mpoly)
        write_int(me, MESH_TOTVERT, len(vertices))
        write_int(me, MESH_TOTPOLY, len(polygons))
        write_int(me, MESH_TOTLOOP, len(loops))
        return me

    def shape_keys(self, mesh, names):
        """A key on the mesh with one block per name, each a copy of the mesh's positions; the
        first is the reference block."""
        count = read_int(mesh, MESH_TOTVERT)
        positions = [read_floats(read_pointer(mesh, MESH_MVERT) + MVERT_SIZE * v, 3) for v in range(count)]
        key = self.block(KEY_SIZE)
        write_text(key, ID_NAME, "KEKey", 66)
        write_int(key, KEY_ELEMSIZE, 12)
        write_pointer(key, KEY_FROM, mesh)
        blocks = []
        for name in names:
            block = self.block(KEYBLOCK_SIZE)
            data = self.block(12 * max(count, 1))
            write_floats(data, [c for co in positions for c in co])
            write_int(block, KEYBLOCK_TOTELEM, count)
            write_pointer(block, KEYBLOCK_DATA, data)
            write_text(block, KEYBLOCK_NAME, name, 64)
            append_link(key + KEY_BLOCK, block)
            blocks.append(block)
        write_pointer(key, KEY_REFKEY, blocks[0])
        write_int(key, KEY_TOTKEY, len(blocks))
        write_pointer(mesh, MESH_KEY, key)
        return blocks

    def scene(self, objects):
        scene = self.block(SCENE_SIZE)
        write_text(scene, ID_NAME, "SCScene", 66)
        for ob in objects:
            base = self.block(BASE_SIZE)
            write_pointer(base, BASE_OBJECT, ob)
            append_link(scene + SCENE_BASE, base)
        context = self.block(CONTEXT_SIZE)
        write_pointer(context, CONTEXT_SCENE, scene)
        return scene, context

    # Node trees ------------------------------------------------------------------------------

    def node_tree(self, name):
        tree = self.block(TREE_SIZE)
        write_text(tree, ID_NAME, "NT" + name, 66)
        write_text(tree, TREE_IDNAME, "ZOMEK_NodeTree", 64)
        return tree

    def socket(self, node, identifier, side, kind=0, value=None):
        socket = self.block(SOCKET_SIZE)
        write_text(socket, SOCKET_IDENTIFIER, identifier, 64)
        write_text(socket, SOCKET_NAME, identifier, 64)
        ctypes.c_short.from_address(socket + SOCKET_TYPE).value = kind
        ctypes.c_short.from_address(socket + SOCKET_IN_OUT).value = side
        if kind == SOCK_INT:
            record = self.block(16)
            write_int(record, 4, value or 0)
            write_pointer(socket, SOCKET_DEFAULT_VALUE, record)
        elif kind == SOCK_VECTOR:
            record = self.block(24)
            write_floats(record + 4, value or (0, 0, 0))
            write_pointer(socket, SOCKET_DEFAULT_VALUE, record)
        append_link(node + (NODE_INPUTS if side == SOCK_IN else NODE_OUTPUTS), socket)
        return socket

    def node(self, tree, idname, name, label=""):
        node = self.block(NODE_SIZE)
        write_text(node, NODE_IDNAME, idname, 64)
        write_text(node, NODE_NAME, name, 64)
        write_text(node, NODE_LABEL, label or name, 64)
        append_link(tree + TREE_NODES, node)
        return node

    def link(self, tree, fromnode, fromsock, tonode, tosock):
        link = self.block(LINK_SIZE)
        write_pointer(link, LINK_FROMNODE, fromnode)
        write_pointer(link, LINK_TONODE, tonode)
        write_pointer(link, LINK_FROMSOCK, fromsock)
        write_pointer(link, LINK_TOSOCK, tosock)
        write_pointer(tosock, SOCKET_LINK, link)
        append_link(tree + TREE_LINKS, link)
        return link


def find_socket(node, identifier, side=SOCK_IN):
    for socket in list_items(node + (NODE_INPUTS if side == SOCK_IN else NODE_OUTPUTS)):
        if read_text(socket, SOCKET_IDENTIFIER, 64) == identifier:
            return socket
    return 0


def socket_int(socket):
    return read_int(read_pointer(socket, SOCKET_DEFAULT_VALUE), 4)


def group_member(group, name):
    """The member of a property group by name, or 0."""
    if not group:
        return 0
    for member in list_items(group + PROP_GROUP):
        if read_text(member, PROP_NAME, 64) == name:
            return member
    return 0


def int_value(prop):
    return read_int(prop, PROP_VAL) if prop else None


def array_floats(prop):
    return read_floats(read_pointer(prop, PROP_POINTER), read_int(prop, PROP_LEN))


def node_int(node, name):
    """An int property of a node, or None."""
    return int_value(group_member(read_pointer(node, NODE_PROP), name))


def socket_property_int(socket, name):
    return int_value(group_member(read_pointer(socket, SOCKET_PROP), name))


def object_floats(ob, offset, count):
    return read_floats(ob + offset, count)


def unpack_double(prop):
    return struct.unpack("<d", ctypes.string_at(prop + PROP_VAL, 8))[0]
