"""Meshes of the sample .blend files (uncompressed, 64-bit, little-endian), read through the
file's struct catalogue: vertex positions and the corner lists of the polygons.

Only the Python standard library is used. SAMPLE_DIR is CLIB_SHARED_DIR/blend when that is set,
else ../shared/blend beside the repository; tests skip when a file is missing.
"""
import os
import re
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
SAMPLE_DIR = os.path.join(os.environ.get("CLIB_SHARED_DIR", os.path.join(HERE, "..", "..", "..", "shared")), "blend")


def sample_path(name):
    return os.path.join(SAMPLE_DIR, name)


class Catalogue:
    """Field offsets of every struct of a file's SDNA block."""

    def __init__(self, data):
        assert data[:4] == b"SDNA"
        at = 4

        def words(tag):
            nonlocal at
            assert data[at:at + 4] == tag, tag
            count = struct.unpack_from("<i", data, at + 4)[0]
            at += 8
            found = []
            for _ in range(count):
                end = data.index(b"\0", at)
                found.append(data[at:end].decode("ascii"))
                at = end + 1
            at = (at + 3) & ~3
            return found

        names, types = words(b"NAME"), words(b"TYPE")
        assert data[at:at + 4] == b"TLEN"
        lengths = struct.unpack_from("<%dh" % len(types), data, at + 4)
        at = (at + 4 + 2 * len(types) + 3) & ~3
        assert data[at:at + 4] == b"STRC"
        count = struct.unpack_from("<i", data, at + 4)[0]
        at += 8
        self.structs, self.index = {}, {}
        for number in range(count):
            type_index, fields = struct.unpack_from("<hh", data, at)
            at += 4
            offset, layout = 0, {}
            for _ in range(fields):
                field_type, field_name = struct.unpack_from("<hh", data, at)
                at += 4
                name = names[field_name]
                size = 8 if name.startswith("*") or name.startswith("(*") else lengths[field_type]
                for dimension in re.findall(r"\[(\d+)\]", name):
                    size *= int(dimension)
                layout[re.sub(r"[\[*(].*|\*", "", name.lstrip("*(")).strip()] = offset
                offset += size
            self.structs[types[type_index]] = (layout, lengths[type_index])
            self.index[number] = types[type_index]

    def offset(self, struct_name, field):
        return self.structs[struct_name][0][field]

    def size(self, struct_name):
        return self.structs[struct_name][1]


def read_meshes(path):
    """{mesh name without "ME": (vertex positions, polygon corner lists)} of the file."""
    with open(path, "rb") as f:
        data = f.read()
    assert data[:12] == b"BLENDER-v279", "an uncompressed 64-bit little-endian 2.79 file"
    at, blocks, by_address = 12, [], {}
    while at + 24 <= len(data):
        code, length, address, sdna, count = struct.unpack_from("<4siQii", data, at)
        body = data[at + 24:at + 24 + length]
        at += 24 + length
        if code == b"ENDB":
            break
        blocks.append((code, body, sdna))
        by_address[address] = body
    catalogue = Catalogue(next(body for code, body, _ in blocks if code == b"DNA1"))

    def pointer(body, name, field):
        return struct.unpack_from("<Q", body, catalogue.offset(name, field))[0]

    def integer(body, name, field):
        return struct.unpack_from("<i", body, catalogue.offset(name, field))[0]

    meshes = {}
    for code, body, sdna in blocks:
        if code != b"ME\0\0" or catalogue.index[sdna] != "Mesh":
            continue
        name = body[catalogue.offset("ID", "name") + 2:].split(b"\0")[0].decode("utf-8")
        vertex_bytes = by_address[pointer(body, "Mesh", "mvert")]
        polygon_bytes = by_address[pointer(body, "Mesh", "mpoly")]
        loop_bytes = by_address[pointer(body, "Mesh", "mloop")]
        vertex_size, polygon_size, loop_size = (catalogue.size(n) for n in ("MVert", "MPoly", "MLoop"))
        co = catalogue.offset("MVert", "co")
        verts = [struct.unpack_from("<3f", vertex_bytes, i * vertex_size + co)
                 for i in range(integer(body, "Mesh", "totvert"))]
        loops = [struct.unpack_from("<i", loop_bytes, i * loop_size + catalogue.offset("MLoop", "v"))[0]
                 for i in range(integer(body, "Mesh", "totloop"))]
        polys = []
        for i in range(integer(body, "Mesh", "totpoly")):
            start = struct.unpack_from("<i", polygon_bytes, i * polygon_size + catalogue.offset("MPoly", "loopstart"))[0]
            corners = struct.unpack_from("<i", polygon_bytes, i * polygon_size + catalogue.offset("MPoly", "totloop"))[0]
            polys.append(loops[start:start + corners])
        meshes[name] = (verts, polys)
    return meshes
