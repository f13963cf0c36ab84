"""Checks every offset and size that the demo's Blender 2.79 builder uses against the layout
table read from real files (../shared/host-layout-2.79.md). Skips when the table is absent."""
import os
import re
import sys

import blender279 as b

SKIP = 77  # CTest's skip code for this test

FIELDS = {
    "ID": {"ID_SIZE": None, "ID_NAME": "name", "ID_PROPERTIES": "properties"},
    "IDProperty": {"PROP_SIZE": None, "PROP_TYPE": "type", "PROP_SUBTYPE": "subtype", "PROP_NAME": "name",
                   "PROP_LEN": "len", "PROP_TOTALLEN": "totallen"},
    "Object": {"OBJECT_SIZE": None, "OBJECT_TYPE": "type", "OBJECT_PARENT": "parent", "OBJECT_DATA": "data",
               "OBJECT_LOC": "loc", "OBJECT_SIZE_FIELD": "size", "OBJECT_ROT": "rot", "OBJECT_OBMAT": "obmat",
               "OBJECT_PARENTINV": "parentinv"},
    "Mesh": {"MESH_SIZE": None, "MESH_KEY": "key", "MESH_MPOLY": "mpoly", "MESH_MLOOP": "mloop", "MESH_MVERT": "mvert",
             "MESH_TOTVERT": "totvert", "MESH_TOTPOLY": "totpoly", "MESH_TOTLOOP": "totloop"},
    "MVert": {"MVERT_SIZE": None}, "MPoly": {"MPOLY_SIZE": None}, "MLoop": {"MLOOP_SIZE": None},
    "Key": {"KEY_SIZE": None, "KEY_REFKEY": "refkey", "KEY_ELEMSIZE": "elemsize", "KEY_BLOCK": "block",
            "KEY_FROM": "from", "KEY_TOTKEY": "totkey"},
    "KeyBlock": {"KEYBLOCK_SIZE": None, "KEYBLOCK_TOTELEM": "totelem", "KEYBLOCK_DATA": "data", "KEYBLOCK_NAME": "name"},
    "Scene": {"SCENE_SIZE": None, "SCENE_BASE": "base"},
    "Base": {"BASE_SIZE": None, "BASE_OBJECT": "object"},
    "bNodeSocket": {"SOCKET_SIZE": None, "SOCKET_PROP": "prop", "SOCKET_IDENTIFIER": "identifier", "SOCKET_NAME": "name",
                    "SOCKET_TYPE": "type", "SOCKET_IN_OUT": "in_out", "SOCKET_DEFAULT_VALUE": "default_value",
                    "SOCKET_LINK": "link"},
    "bNodeLink": {"LINK_SIZE": None, "LINK_FROMNODE": "fromnode", "LINK_TONODE": "tonode", "LINK_FROMSOCK": "fromsock",
                  "LINK_TOSOCK": "tosock"},
    "bNode": {"NODE_SIZE": None, "NODE_PROP": "prop", "NODE_IDNAME": "idname", "NODE_NAME": "name",
              "NODE_INPUTS": "inputs", "NODE_OUTPUTS": "outputs", "NODE_LABEL": "label"},
    "bNodeTree": {"TREE_SIZE": None, "TREE_IDNAME": "idname", "TREE_NODES": "nodes", "TREE_LINKS": "links"},
}


def read_table(path):
    with open(path, encoding="utf-8") as source:
        text = source.read()
    structs = {}
    for section in re.finditer(r"^## (\w+) \(size (\d+)\)\n(.*?)(?=^## |\Z)", text, re.S | re.M):
        fields = {None: int(section.group(2))}
        for row in re.finditer(r"^\| (\d+) \| \d+ \| [^|]+ \| `([^`]+)` \|", section.group(3), re.M):
            fields[re.sub(r"[*()]", "", row.group(2)).split("[")[0]] = int(row.group(1))
        structs[section.group(1)] = fields
    return structs


def main():
    path = sys.argv[1]
    if not os.path.isfile(path):
        print("no layout table at %s: skipped" % path)
        return SKIP
    structs, wrong = read_table(path), []
    for struct, constants in sorted(FIELDS.items()):
        for constant, field in sorted(constants.items()):
            want = structs.get(struct, {}).get(field)
            if getattr(b, constant) != want:
                wrong.append("%s = %s, but %s.%s is at %s" % (constant, getattr(b, constant), struct, field or "size", want))
    for line in wrong:
        print("WRONG: " + line)
    print("%d structure offsets and sizes checked" % sum(len(c) for c in FIELDS.values()))
    return 1 if wrong else 0


if __name__ == "__main__":
    sys.exit(main())
