"""Exports of every family on Blender 2.79 data built in this process, with their results and
console bytes checked: the parent-child registry, custom properties, shape keys and mesh
queries, face frames, value printers and the node highlight, wrong objects where mesh objects
are read, and the chain demo's timing, count, sampling and interpolation.

Each family returns what it checked; the blocks CLIB attached to the data it built are left in
place for attached_blocks to check and release afterwards. Python 3.5 syntax only.
"""
import ctypes
import os

import blender279 as b
import chain_demo
import clib
from chain_calls import ConsoleFile, Library
from curve279 import curve_object

SENTINEL = -7.25


def gbk(text):
    return text.encode("gbk")


class Console(ConsoleFile):
    """The demo's console file, plus standard error to a file of its own; C's buffered output
    is flushed before the switch too, so the host's pending lines stay on its own stdout."""

    def __init__(self, path):
        ConsoleFile.__init__(self, path)
        self.error_path = path + ".stderr"
        self.error = open(self.error_path, "wb")

    def __enter__(self):
        self.libc.fflush(None)
        ConsoleFile.__enter__(self)
        self.saved_error = os.dup(2)
        os.dup2(self.error.fileno(), 2)

    def __exit__(self, *exception):
        ConsoleFile.__exit__(self, *exception)
        os.dup2(self.saved_error, 2)
        os.close(self.saved_error)
        return False

    def sizes(self):
        return os.fstat(self.file.fileno()).st_size, os.fstat(self.error.fileno()).st_size

    def close(self):
        ConsoleFile.close(self)
        self.error.close()


class CountedLibrary(object):
    """The clib library, counting the calls of each export made through it."""

    def __init__(self, lib, calls):
        self._lib, self._calls = lib, calls

    def __getattr__(self, name):
        function = getattr(self._lib, name)

        def counted(*arguments):
            self._calls[name] = self._calls.get(name, 0) + 1
            return function(*arguments)

        return counted


class Family(object):
    def __init__(self, name, lib, out_dir):
        self.name = name
        self.lib = lib
        self.console_path = os.path.join(out_dir, "console-%s.bin" % name)
        self.console = Console(self.console_path)
        self.failures = []
        self.worlds = []
        self.group_slots = []  # (owner, offset, label) of every property group CLIB may have added to

    def world(self):
        world = b.World()
        self.worlds.append(world)
        return world

    def run(self, call, out=None, err=b""):
        """call() with its console captured; checks the bytes it wrote on standard output and
        on standard error, each when its expected bytes are given."""
        out_start, err_start = self.console.sizes()
        with self.console:
            result = call()
        out_end, err_end = self.console.sizes()
        with open(self.console_path, "rb") as f:
            f.seek(out_start)
            written = f.read(out_end - out_start)
        with open(self.console.error_path, "rb") as f:
            f.seek(err_start)
            errors = f.read(err_end - err_start)
        if out is not None:
            self.equal(written, out, "console")
        if err is not None:
            self.equal(errors, err, "standard error")
        return result, written

    def refused(self, export, given, neutral, call):
        """call() -> (result, outputs untouched): a refusal, as described in wrong_objects."""
        before = self.console.sizes()[1]
        (result, untouched), _ = self.run(call, b"", None)
        with open(self.console.error_path, "rb") as f:
            f.seek(before)
            errors = f.read()
        what = "%s given %s" % (export, given)
        self.equal(result, neutral, what + ": result")
        self.check(untouched, what + ": its outputs were written")
        self.check(errors.count(b"\n") == 1 and errors.endswith(b"\n") and errors.startswith(gbk(export + ": ")),
                   what + ": standard error %r is not one line naming the export" % errors)

    def check(self, ok, what):
        if not ok:
            self.failures.append(what)

    def equal(self, got, want, what):
        self.check(got == want, "%s: got %r, expected %r" % (what, got, want))

    def near(self, got, want, what, tolerance=1e-5):
        got, want = list(got), list(want)
        self.check(len(got) == len(want) and all(abs(g - w) <= tolerance for g, w in zip(got, want)),
                   "%s: got %r, expected %r" % (what, got, want))

    def close(self):
        self.console.close()


def registry(f):
    """Root <- Mid <- Leaf, and Other without a parent."""
    w = f.world()
    # The registry lists its parents in address order: Root gets the lower of two addresses.
    root, mid = sorted([w.object("Parent"), w.object("Parent")])
    for ob, name in ((root, "Root"), (mid, "Mid")):
        b.write_text(ob, b.ID_NAME, "OB" + name, 66)
    b.write_pointer(mid, b.OBJECT_PARENT, root)
    leaf = w.object("Leaf", parent=mid)
    other = w.object("Other")
    scene, context = w.scene([root, mid, leaf, other])
    lib = f.lib
    f.run(lambda: lib.ΔΔ场景建立父子LIB(context), gbk(
        " ΔΔ场景建立父子LIB   \n" "ΔΔ清空父子层级GGLIB  size=0  \n"
        "添加了一个子物体=OBMid   父=OBRoot   size= 1\n" "添加了一个子物体=OBLeaf   父=OBMid   size= 2\n"
        "ΔΔ再建父子嵌套关系 Do父Vpare子相对父ιGG.size2\n"))
    for parent, children in ((root, [mid]), (mid, [leaf]), (None, [root, other]), (leaf, [])):
        found, _ = f.run(lambda: lib.VoΔΔ找子级(scene, parent),
                         b"".join(gbk("添加了一个物体  ") + b"OB" + b.read_text(c, b.ID_NAME + 2, 64).encode() + b"\n"
                                  for c in children))
        f.equal(found.contents.values() if found else None, children, "children of %r" % parent)
        clib.release(found)
    f.run(lambda: lib.ΔΔ删除这个物从父子层级GG(leaf), gbk("总父=OBRoot   \n总父=OBMid   \n"))
    f.run(lambda: lib.ΔΔ删除这个物从父子层级GG(mid), gbk("总父=OBRoot   \n总父=OBMid   \n删除这个物件从父子层级   OBMid   \n"))
    f.run(lambda: lib.ΔΔ清空父子层级GGLIB(), gbk("ΔΔ清空父子层级GGLIB  size=1  \n"))


def properties(f):
    """Lookups, listings, objects named by a group, and the creation of "ip属性"."""
    w = f.world()
    cube, sphere = w.object("Cube"), w.object("Sphere")
    holder = w.object("Holder")
    scene, _ = w.scene([cube, sphere, holder])
    group = w.properties_of(holder, b.ID_PROPERTIES)
    count = w.add_to_group(group, w.int_property("ip计数", 7))
    loc = w.add_to_group(group, w.array_property("fvp3传递loc", (1, 2, 3)))
    targets = w.group("targets", [w.int_property("OBCube", 1)])
    f.group_slots.append((holder, b.ID_PROPERTIES, "OBHolder"))
    lib = f.lib

    f.run(lambda: lib.ΔΔidp打字(group),
          gbk("c＝") + "ip计数".encode() + gbk("\nc＝") + "fvp3传递loc".encode() + gbk("\ni计＝2\n"))
    f.equal(f.run(lambda: lib.idpΔΔ找字(group, "ip计数"), b"")[0], count, "idpΔΔ找字 ip计数")
    f.equal(f.run(lambda: lib.idpΔΔ找字wc(group, "fvp3传递loc"), b"")[0], loc, "idpΔΔ找字wc fvp3传递loc")
    f.equal(f.run(lambda: lib.idpΔΔ找字wc(group, "没有"), gbk("return NULL   \n"))[0], None, "idpΔΔ找字wc 没有")
    f.equal(f.run(lambda: lib.idpΔΔ找字(None, "ip计数"), gbk("  idp==NULL 0  \n"))[0], None, "idpΔΔ找字 null group")
    f.equal(f.run(lambda: lib.oΔΔ找物按字(scene, "OBSphere"), b"")[0], sphere, "oΔΔ找物按字 OBSphere")
    f.equal(f.run(lambda: lib.oΔΔ找物按字(scene, "Sphere"), b"")[0], None, "oΔΔ找物按字 Sphere")
    listing = b"".join(gbk("场景物名=  ") + name + gbk("\ns属性名=  ") + b"OBCube\n" + found
                       for name, found in ((b"OBCube", gbk("找到了一个物体  OBCube\n")), (b"OBSphere", b""),
                                           (b"OBHolder", b"")))
    objects, _ = f.run(lambda: lib.VoΔΔ找属性里所有物(targets, scene), listing)
    f.equal(objects.contents.values() if objects else None, [cube], "VoΔΔ找属性里所有物")
    clib.release(objects)

    _, created = f.run(lambda: lib.ΔΔ创建字典属性(None, holder))
    f.check(gbk("要找的字=ip属性\n") in created, "the creation's wide line in GBK: %r" % created)
    f.check(created.endswith(gbk("+++IDP_AddToGroup   0     ") + "ip属性".encode() + gbk("   \n创建了属性   0      \n")),
            "the creation's last lines: %r" % created)
    f.run(lambda: lib.ΔΔ创建字典属性(None, holder), gbk("创建了属性   0      \n"))
    made = b.group_member(group, "ip属性")
    f.check(made != 0 and b.int_value(made) == 0 and b.read_int(group, b.PROP_LEN) == 3,
            "ip属性 is an int 0 and the group's third member")

    name, _ = f.run(lambda: lib.c__WCHAR_Utf8("ip属性"), b"")
    f.equal(name.value, "ip属性".encode(), "c__WCHAR_Utf8")
    clib.release(name)  # CLIB's malloc, the process's free: the host's allocator on both sides


def shape_keys_and_mesh(f):
    """A mesh object (a square and a triangle) with the key blocks Basis and Key 1 (Key 1 one
    unit above the mesh): key-block lookup, both readers, one component, one write; the mesh
    queries on the same mesh."""
    w = f.world()
    vertices = [(0, 0, 0), (2, 0, 0), (2, 2, 0), (0, 2, 0), (4, 0, 0)]
    mesh = w.mesh("Shaped", vertices, [[0, 1, 2, 3], [1, 4, 2]])
    blocks = w.shape_keys(mesh, ["Basis", "Key 1"])
    raised = [c + (1.0 if axis == 2 else 0.0) for co in vertices for axis, c in enumerate(co)]
    b.write_floats(b.read_pointer(blocks[1], b.KEYBLOCK_DATA), raised)
    ob = w.object("Shaped", b.OB_MESH, mesh)
    lib = f.lib

    f.equal(f.run(lambda: lib.iΔ返回网点数LIB(ob), b"")[0], 5, "iΔ返回网点数LIB")
    key = b.read_pointer(mesh, b.MESH_KEY)
    f.equal(f.run(lambda: lib.lbΔ返回KB的ListBaseLIB(ob), b"")[0], key + b.KEY_BLOCK, "lbΔ返回KB的ListBaseLIB")
    for index, want in ((-2, blocks[0]), (0, blocks[0]), (1, blocks[1]), (-1, None), (2, None)):
        f.equal(f.run(lambda: lib.kbΔ返回指定KeyBlockLIB(ob, index), b"")[0], want, "kbΔ返回指定KeyBlockLIB %d" % index)
    for index, want in ((1, raised), (-1, [c for co in vertices for c in co])):
        out = clib.floats(*([SENTINEL] * 15))
        f.run(lambda: lib.Δ根据SKξ返回网点coLIB(ob, index, out))
        f.near(out, want, "Δ根据SKξ返回网点coLIB %d" % index)
    points = [clib.floats(SENTINEL, SENTINEL, SENTINEL) for _ in vertices]
    addresses = (ctypes.POINTER(ctypes.c_float) * len(points))(*[ctypes.cast(p, ctypes.POINTER(ctypes.c_float)) for p in points])
    f.run(lambda: lib.ΔΔ根据点ξ返回网点coL(ob, 1, addresses))
    f.near([c for p in points for c in p], raised, "ΔΔ根据点ξ返回网点coL")
    f.equal(f.run(lambda: lib.fΔΔ根据ξ返回SK位置(4, 2, ob, 1), b"")[0], 1.0, "fΔΔ根据ξ返回SK位置")
    f.run(lambda: lib.ΔΔ把记录的位置应用到SK(ob, 3, clib.floats(9, 8, 7), 1), b"")
    f.near(b.read_floats(b.read_pointer(blocks[1], b.KEYBLOCK_DATA) + 36, 3), (9, 8, 7), "ΔΔ把记录的位置应用到SK")

    mvert, mpoly = b.read_pointer(mesh, b.MESH_MVERT), b.read_pointer(mesh, b.MESH_MPOLY)
    for polygon, centre in ((0, (1, 1, 0)), (1, (8 / 3.0, 2 / 3.0, 0))):
        normal = clib.floats(SENTINEL, SENTINEL, SENTINEL)
        f.run(lambda: lib.Δ求面法线LIB(mesh, mvert, mpoly + b.MPOLY_SIZE * polygon, normal))
        f.near(normal, (0, 0, 1), "Δ求面法线LIB of polygon %d" % polygon)
        got, _ = f.run(lambda: lib.vΔ求面位LIB(mesh, mvert, mpoly + b.MPOLY_SIZE * polygon))
        f.near(got.xyz(), centre, "vΔ求面位LIB of polygon %d" % polygon)
    f.equal(f.run(lambda: lib.iΔ收集三角面点ξLIB(ob))[0], 3, "iΔ收集三角面点ξLIB")


def face_frames(f):
    """A template (a triangle, a quad and a vertex no polygon uses) placed on a square of side 2
    by one strand of three points above it, pointing along -y."""
    w = f.world()
    base_mesh = w.mesh("Base", [(0, 0, 0), (2, 0, 0), (2, 2, 0), (0, 2, 0)], [[0, 1, 2, 3]])
    base = w.object("Base", b.OB_MESH, base_mesh)
    shape_mesh = w.mesh("Template", [(0, 0, 0), (1, 0, 0), (0, 1, 0), (0, 0, 1), (1, 0, 1), (9, 9, 9)],
                        [[0, 1, 2], [0, 1, 4, 3]])
    shape = w.object("Template", b.OB_MESH, shape_mesh)
    strand, _ = curve_object(w, "Strands", [[(1, 3, 1), (1, 2, 1), (1, 1, 1)]])
    lib = f.lib

    centres, normals = clib.floats(SENTINEL, SENTINEL, SENTINEL), clib.floats(SENTINEL, SENTINEL, SENTINEL)
    f.run(lambda: lib.ΔΔΔ收集面位法(base, False, True, -1, centres, normals), gbk("V面序Vi面点ξ= 1\n"))
    f.near(centres, (1, 1, 0), "ΔΔΔ收集面位法 centre")
    f.near(normals, (0, 0, 1), "ΔΔΔ收集面位法 normal")
    lengths, unused = clib.floats(SENTINEL), clib.floats(SENTINEL, SENTINEL, SENTINEL)
    mean, _ = f.run(lambda: lib.fΔΔ收集面边长毛点序毛长(base, 1, 0, -1, False, lengths, unused), b"")
    f.near([mean, lengths[0]] + list(unused), [6, 6] + [SENTINEL] * 3, "fΔΔ收集面边长毛点序毛长")

    vertices = clib.floats(*([SENTINEL] * 18))
    polygons = clib.ints(*([-77] * 40))
    directions, frame_normals = clib.floats(SENTINEL, SENTINEL, SENTINEL), clib.floats(SENTINEL, SENTINEL, SENTINEL)
    placed, out = f.run(lambda: lib.bΔΔ收集面法Γ样条矩阵(None, base, shape, 1.0, strand, 0.0, 5.0, -1, vertices, polygons,
                                                    directions, frame_normals))
    f.equal(placed, True, "bΔΔ收集面法Γ样条矩阵")
    f.near(directions, (0, 1, 0), "face frame direction")
    f.near(frame_normals, (0, 0, 1), "face frame normal")
    f.near(vertices, [1, 1, 0, 2, 1, 0, 1, 2, 0, 1, 1, 1, 2, 1, 1] + [SENTINEL] * 3, "placed template")
    f.equal(list(polygons[:4]) + list(polygons[20:24]), [0, 1, 2, -77, 0, 1, 4, 3], "placed polygons")
    f.check(out.endswith(b"-" * 30 + b"\n" + b"-" * 50 + b">>>>    \n"), "face frame trace ends: %r" % out[-100:])


NODE_FLAG, NODE_COLOR, NODE_CUSTOM_COLOR = 168, 188, 0x8000


def printers_and_highlight(f):
    """Value printers (the host's printf formats the numbers) and the node highlight switched
    on: length 8 gives the period 2, so frame 1 qualifies and frame 2 does not."""
    lib = f.lib
    f.run(lambda: lib.ΔΔ打印vLIB("a", clib.Vector(1, 2, 3)),
          gbk("----V a＝ ------------------------\n  1.000000  2.000000   3.000000 \n"))
    f.run(lambda: lib.ΔΔ打印f3LIB("b", clib.floats(0.5, -1, 2.25)),
          gbk("----f3--b＝----------------------\n0.500000  -1.000000  2.250000  \n"))
    w = f.world()
    tree = w.node_tree("Marks")
    node = w.node(tree, chain_demo.PSR, "Lit")
    once = (ctypes.c_ubyte * 1)(1)
    f.run(lambda: lib.ΔΔ节点渐变色(None, node, 2.0, 8.0, False, once), b"")
    f.equal(b.read_int(node, NODE_FLAG), 0, "node flags after frame 2")
    f.run(lambda: lib.ΔΔ节点渐变色(None, node, 1.0, 8.0, False, once), gbk(" 未激活节点  0   32768 \n"))
    f.equal(b.read_int(node, NODE_FLAG), NODE_CUSTOM_COLOR, "node flags after frame 1")
    f.near(b.read_floats(node + NODE_COLOR, 3), (1, 1, 0), "highlight colour")
    f.equal(once[0], 0, "the caller's once flag")


OB_EMPTY, OB_CAMERA = 0, 11


def wrong_objects(f):
    """What a user may have selected where a mesh object is read (a camera, an empty, a curve
    object, nothing), and a mesh or camera object as the face frames' curve object: each call
    returns its neutral result, writes nothing, prints nothing on standard output and one line
    on standard error that begins with the export's name. Blender survives every one."""
    w = f.world()
    wrong = {"camera": w.object("Camera", OB_CAMERA, w.block(256)), "empty": w.object("Empty", OB_EMPTY),
             "curve object": curve_object(w, "Curve", [[(0, 0, 0), (1, 0, 0)]])[0], "null": None}
    mesh = w.object("Mesh", b.OB_MESH, w.mesh("Mesh", [(0, 0, 0), (1, 0, 0), (0, 1, 0)], [[0, 1, 2]]))
    strand = curve_object(w, "Strand", [[(0.3, 0.3, 1), (0.3, 0.4, 1), (0.3, 0.5, 1)]])[0]
    lib = f.lib

    def untouched(count):
        return clib.floats(*([SENTINEL] * count))

    def frames(base, curve):
        outputs = [untouched(9), clib.ints(*([-77] * 20)), untouched(3), untouched(3)]
        result = lib.bΔΔ收集面法Γ样条矩阵(None, base, mesh, 1.0, curve, 0.0, 5.0, -1, *outputs)
        return result, [list(o) for o in outputs] == [[SENTINEL] * 9, [-77] * 20, [SENTINEL] * 3, [SENTINEL] * 3]

    def filled(call, *outputs):
        result = call(*outputs)
        return result, all(set(o) == {SENTINEL} for o in outputs)

    def collected(call, record):
        return call(record), record.count() == 0

    cases = (  # export, neutral result, call(object) -> (result, outputs untouched)
        ("iΔ返回网点数LIB", 0, lambda ob: (lib.iΔ返回网点数LIB(ob), True)),
        ("iΔ收集三角面点ξLIB", 0, lambda ob: (lib.iΔ收集三角面点ξLIB(ob), True)),
        ("ΔΔΔ收集面位法", None,
         lambda ob: filled(lambda c, n: lib.ΔΔΔ收集面位法(ob, False, True, -1, c, n), untouched(3), untouched(3))),
        ("fΔΔ收集面边长毛点序毛长", -1.0,
         lambda ob: filled(lambda l, c: lib.fΔΔ收集面边长毛点序毛长(ob, 1, 0, -1, True, l, c), untouched(1), untouched(3))),
        ("Δ收集面点ξLIB", None, lambda ob: collected(lambda r: lib.Δ收集面点ξLIB(ob, r), clib.ViList())),
        ("ΔΔ收集连点点面LIB", None, lambda ob: collected(lambda r: lib.ΔΔ收集连点点面LIB(ob, r), clib.VertexLinks())),
        ("Δ根据SKξ返回网点coLIB", None,
         lambda ob: filled(lambda out: lib.Δ根据SKξ返回网点coLIB(ob, -1, out), untouched(9))),
        ("bΔΔ收集面法Γ样条矩阵", False, lambda ob: frames(ob, strand)),
    )
    for export, neutral, call in cases:
        for kind, ob in sorted(wrong.items()):
            f.refused(export, kind, neutral, lambda: call(ob))
    for kind, ob in (("mesh object", mesh), ("camera", wrong["camera"]), ("null", None)):
        f.refused("bΔΔ收集面法Γ样条矩阵", kind + " as the curve object", False, lambda: frames(mesh, ob))


def chain(f, library_path):
    """The chain demo's scene and calls, in the add-on's order; its own checks, and the timing
    and counts it implies."""
    library = Library(library_path)
    library.console.close()
    library.console = f.console
    library.lib = f.lib
    scene = chain_demo.Scene()
    f.worlds.append(scene.world)
    library.build_registry(scene.context)
    library.update_times(scene.tree, scene.x)
    library.update_times(scene.tree, scene.nodes["C"])
    loc, rot = library.count(scene.tree, scene.nodes["B"])
    f.equal((loc, rot), ([5, 80], [5, 80]), "count of keys and frames")
    timeline = chain_demo.Timeline(scene)
    f.equal([(r["name"], r["start"], r["end"]) for r in timeline.rows],
            [("A", 1, 26), ("B", 26, 51), ("C", 41, 66), ("D", 81, 101)], "timing")
    scene.size_caches(loc[0] - 1, loc[1] + 1)
    keys, curve = library.sample(scene.start, loc, rot)
    f.equal(len(curve), 81, "sampled points")
    f.near(curve[0] + curve[-1], [0, 0, 0, 0, 0, 0], "sampled path ends at the first and the last key")
    f.near(scene.cached_point("loc", 40), curve[40], "cached point 40")
    records = chain_demo.animate(library, scene, timeline, False) + chain_demo.animate(library, scene, timeline, True)
    f.equal(len(records), 202, "animated frames")
    f.failures.extend(chain_demo.check(timeline, records, scene))
    console = open(f.console_path, "rb").read()
    f.equal(open(f.console.error_path, "rb").read(), b"", "the chain's standard error")
    f.check(gbk("要找的字=ip实际帧\n") in console, "the chain's wide trace line in GBK")
    f.check(gbk("添加了一个子物体=OBRider   父=OBMover   size= 1\n") in console, "the chain's registry line")
    for node in b.list_items(scene.tree + b.TREE_NODES):
        node_name = b.read_text(node, b.NODE_NAME, 64)
        f.group_slots.append((node, b.NODE_PROP, "node " + node_name))
        for side in (b.NODE_INPUTS, b.NODE_OUTPUTS):
            for socket in b.list_items(node + side):
                label = "node %s socket %s" % (node_name, b.read_text(socket, b.SOCKET_IDENTIFIER, 64))
                f.group_slots.append((socket, b.SOCKET_PROP, label))
    f.group_slots.append((scene.object, b.ID_PROPERTIES, "OBMover"))


FAMILIES = (("registry", registry), ("properties", properties), ("shapekey_mesh", shape_keys_and_mesh),
            ("face_frames", face_frames), ("printers_highlight", printers_and_highlight),
            ("wrong_objects", wrong_objects), ("chain", None))
