"""The clib package as an add-on author uses it: loading, the table's prototypes, Blender
addresses as ints, containers from and to lists, the one release call, text as str."""
import ast
import contextlib
import ctypes
import io
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(ROOT, "python"))
sys.path.insert(0, os.path.join(ROOT, "tests", "abi"))

import clib  # noqa: E402
from ctypes_hierarchy import Scene  # noqa: E402
from ctypes_mesh import TestMesh  # noqa: E402
from header_test import built_exports  # noqa: E402

LIBRARY = os.environ.get("CLIB_LIBRARY", "")
SHARED = os.environ.get("CLIB_SHARED_DIR", os.path.join(ROOT, "..", "shared"))


class BlenderData(object):
    """Stands for a bpy struct: Blender's Python objects give their address with as_pointer()."""

    def __init__(self, ctypes_object):
        self.target = ctypes_object

    def as_pointer(self):
        return ctypes.addressof(self.target)


def readable(symbol):
    name = clib.MARKERS.get(symbol)
    return symbol if name is None else name


class Table(unittest.TestCase):
    def test_covers_the_whole_export_list(self):
        listing = os.path.join(SHARED, "exports.txt")
        if not os.path.exists(listing):
            self.skipTest("no export list at " + listing)
        with open(listing, encoding="utf-8") as names:
            expected = set(line.strip() for line in names if line.strip())
        self.assertEqual(len(expected), 126)
        self.assertEqual(set(readable(symbol) for symbol in clib.EXPORTS), expected)

    def test_every_kind_has_a_ctypes_type(self):
        for symbol, (result, kinds) in clib.EXPORTS.items():
            with self.subTest(export=readable(symbol)):
                self.assertIn(result, clib.RESULT_TYPES)
                self.assertEqual([k for k in kinds if k not in clib.ARGUMENT_TYPES], [])

    def test_marker_operators_answer_to_both_spellings(self):
        for symbol, name in clib.MARKERS.items():
            self.assertEqual(clib.symbol_of(name), symbol)
            self.assertEqual(clib.symbol_of(name + "(%s const&)" % name.split("::")[0]), symbol)
            self.assertEqual(clib.symbol_of(symbol), symbol)


@unittest.skipUnless(LIBRARY, "CLIB_LIBRARY is not set")
class Loading(unittest.TestCase):
    def test_from_the_environment_variable_and_from_a_path(self):
        self.assertEqual(clib.load().path, LIBRARY)
        self.assertEqual(clib.load(LIBRARY).path, LIBRARY)

    def test_beside_the_package_without_the_variable(self):
        folder = tempfile.mkdtemp()
        try:
            shutil.copytree(os.path.join(ROOT, "python", "clib"), os.path.join(folder, "clib"),
                            ignore=shutil.ignore_patterns("__pycache__"))
            os.symlink(os.path.abspath(LIBRARY), os.path.join(folder, "clib", "libCLIB.so"))
            environment = dict(os.environ, PYTHONPATH=folder)
            del environment["CLIB_LIBRARY"]
            found = subprocess.run(
                [sys.executable, "-c", "import clib; print(clib.__file__); print(clib.load().path)"],
                env=environment, check=True, stdout=subprocess.PIPE).stdout.decode().split("\n")
            self.assertEqual(found[0], os.path.join(folder, "clib", "__init__.py"))
            self.assertEqual(found[1], os.path.join(folder, "clib", "libCLIB.so"))
            os.remove(os.path.join(folder, "clib", "libCLIB.so"))
            failed = subprocess.run([sys.executable, "-c", "import clib; clib.load()"], env=environment,
                                    stderr=subprocess.PIPE)
            self.assertNotEqual(failed.returncode, 0)
            self.assertIn(b"CLIB_LIBRARY", failed.stderr)
        finally:
            shutil.rmtree(folder)

    def test_reports_exports_the_build_lacks_on_use(self):
        lib = clib.load()
        lacking = set(readable(symbol) for symbol in lib.missing())
        listed = built_exports() | set(clib.MARKERS.values())
        self.assertEqual(lacking, set(readable(symbol) for symbol in clib.EXPORTS) - listed)
        for name in lacking:
            self.assertFalse(hasattr(lib, name))
            with self.assertRaises(clib.MissingExport):
                lib[name]
        with self.assertRaises(clib.MissingExport):
            lib.no_such_export

    def test_prototypes_are_the_tables(self):
        lib = clib.load()
        function = lib["ΔΔ计算最近距离几个权重LIB"]
        self.assertIs(function, lib.ΔΔ计算最近距离几个权重LIB)
        result, arguments = clib.prototype("ΔΔ计算最近距离几个权重LIB")
        self.assertEqual((function.restype, function.argtypes), (result, arguments))
        self.assertIs(lib["卐CONTEXT::operator="], lib["_ZN10卐CONTEXTaSERKS_"])


@unittest.skipUnless(LIBRARY, "CLIB_LIBRARY is not set")
class Calling(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.lib = clib.load()

    def test_blender_addresses_as_ints_or_as_pointer(self):
        links = [(ctypes.c_void_p * 2)() for _ in range(3)]
        links[0][0], links[1][0] = ctypes.addressof(links[1]), ctypes.addressof(links[2])
        base = (ctypes.c_void_p * 2)(ctypes.addressof(links[0]), ctypes.addressof(links[2]))
        for given in (ctypes.addressof(base), BlenderData(base), base):
            self.assertEqual(self.lib.kbΔBLI_findlink(given, 2), ctypes.addressof(links[2]))
        self.assertIsNone(self.lib.kbΔBLI_findlink(base, 3))

    def test_containers_from_and_into_lists(self):
        normal = self.lib.vΔ求面法线LIB(clib.Vv.of([(0, 0, 0), (1, 0, 0), (0, 1, 0)]))
        self.assertEqual(normal.xyz(), (0, 0, 1))

        weights = clib.WeightMap()
        self.lib.ΔΔ计算最近距离几个权重LIB(clib.Vf.of([1, 3]), clib.Vi.of([7, 2]), weights)
        self.assertEqual(weights.as_dict(), {2: 0.25, 7: 0.75})
        self.assertEqual(weights.values(), [(2, 0.25), (7, 0.75)])
        clib.release(weights)
        self.assertEqual(weights.values(), [])

        found = clib.ViList()
        shift = clib.floats(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 100, 0, 0, 1)
        identity = clib.floats(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1)
        row = clib.Vv.of([(x, 0, 0) for x in (50, 2, 60, 1, 40, 80, 90)])
        self.lib.ΔΔ寻找最近距离几个元素LIB(clib.ints(3), clib.floats(10), False, shift, identity,
                                    clib.Vv.of([(0, 0, 0), (100, 0, 0)]), row, found)
        self.assertEqual(found.values(), [[1, 3, 4], [6, 5, 2]])
        clib.release(found)
        clib.release(found)  # a second release finds nothing to free
        self.assertEqual(found.values(), [])

    def test_the_sampled_path_goes_into_a_container_the_caller_sized(self):
        # ΔΔB3Line writes its samples into the elements its output already has and never grows
        # it: an empty record gets nothing, one of five elements (Python's storage) the five.
        keys, times = clib.Vv.of([(0, 0, 0), (10, 0, 0)]), clib.Vi.of([5])
        empty = clib.Vv()
        self.lib.ΔΔB3Line(2, 5, keys, times, empty)
        self.assertEqual(empty.values(), [])
        out = clib.Vv.of([(0, 0, 0)] * 5)
        self.lib.ΔΔB3Line(2, 5, keys, times, out)
        self.assertEqual([round(x, 2) for x, _, _ in out.values()], [0, 1.52, 3.76, 6.24, 8.48])

    def test_returned_containers_and_vo_records_are_released(self):
        mesh = TestMesh([(0, 0, 0), (2, 0, 0), (2, 2, 0), (0, 2, 0)], [[0, 1, 2, 3]])
        self.assertEqual(self.lib.iΔ收集三角面点ξLIB(BlenderData(mesh.object)), 2)
        triangles = self.lib.VΔΔ得V三角面序Vi面点ξtempLIBGLIB()
        self.assertIsInstance(triangles, clib.ViList)
        self.assertEqual(triangles.values(), [[0, 1, 2], [0, 2, 3]])
        clib.release(triangles)
        links = clib.VertexLinks()
        self.lib.ΔΔ收集连点点面LIB(mesh.object, links)
        self.assertEqual(links.values()[0], ([0, 1], [1, 3], [1, 2, 3]))
        clib.release(links)
        self.assertEqual(self.lib.VΔΔ得V三角面序v面位tempLIBGLIB().values(), [])

    def test_text_as_str(self):
        name = self.lib.c__WCHAR_Utf8("ip属性")
        self.assertIsInstance(name, clib.OwnedText)
        self.assertEqual(name.text(), "ip属性")
        clib.release(name)
        self.assertIsNone(name.value)
        clib.release(name)

        converted = self.lib.s__UTF8_unicode("一个比较长的属性名字")  # str goes in as UTF-8
        self.assertEqual(converted.text(), "一个比较长的属性名字")
        self.assertGreaterEqual(converted.capacity, 16)
        clib.release(converted)
        self.assertEqual(converted.text(), "")

        for text in ("abc", "自定义属性名字"):
            wide = clib.WideString.holding(text)
            self.assertEqual(wide.text(), text)
            utf8 = self.lib.c__unicode_UTF8(wide)
            self.assertEqual(utf8.text(), text)
            clib.release(utf8)

        written = clib.NarrowString.for_output()
        self.lib.wchar_string("一个比较长的属性名字", written)
        self.assertEqual(written.text(), "一个比较长的属性名字")
        clib.release(written)

    def test_narrow_string_records_hold_str_as_utf8(self):
        # s__UTF8S_unicode reads a record holding UTF-8: a str is held as its UTF-8 bytes,
        # inline (up to 15 bytes) or on Python's heap, as bytes are.
        for text in ("abc", "名字", "一个比较长的属性名字"):
            with self.subTest(text=text):
                for given in (text, text.encode("utf-8")):
                    record = clib.NarrowString.holding(given)
                    self.assertEqual(record.bytes(), text.encode("utf-8"))
                    converted = self.lib.s__UTF8S_unicode(record)
                    self.assertEqual(converted.text(), text)
                    clib.release(converted)

    def test_release_refuses_what_clib_did_not_hand_out(self):
        with self.assertRaises(TypeError):
            clib.release(clib.floats(1, 2, 3))
        clib.release(None)

    def test_records_by_value_and_by_address(self):
        a, b, c = clib.Vector(0, 0, 0), clib.Vector(0, 2, 0), clib.Vector(0, 0, 3)
        axes = self.lib.m3Δ两v生成m3(a, b, c)
        self.assertEqual(axes.rows(), [[6, 0, 0], [0, 2, 0], [0, 0, 3]])
        self.assertEqual(a.xyz(), (6, 0, 0))  # the missing axis, filled in place
        frame = self.lib.mΔ两f3生成m(clib.floats(1, 0, 0), clib.floats(0, 1, 0), clib.floats(0, 0, 1), clib.floats(4, 5, 6))
        self.assertEqual(frame.rows()[3], [4, 5, 6, 1])



class MallocInfo(ctypes.Structure):
    """glibc's struct mallinfo2."""

    _fields_ = [(name, ctypes.c_size_t) for name in
                ("arena", "ordblks", "smblks", "hblks", "hblkhd", "usmblks", "fsmblks", "uordblks", "fordblks", "keepcost")]


def heap_in_use():
    """Bytes the C library's malloc has handed out and not taken back; None where it cannot tell
    (no glibc, or a sanitizer's allocator in place of it)."""
    mallinfo2 = getattr(clib.libc, "mallinfo2", None)
    if mallinfo2 is None or "asan" in os.environ.get("LD_PRELOAD", ""):
        return None
    mallinfo2.restype = MallocInfo
    info = mallinfo2()
    return info.uordblks + info.hblkhd


@unittest.skipUnless(LIBRARY, "CLIB_LIBRARY is not set")
class Release(unittest.TestCase):
    """clib.release gives back every block an export hands out: many rounds of an export and
    its release leave the C heap as it was (a block left behind per round would show)."""

    ROUNDS = 1000

    def test_each_kind_of_storage_is_given_back(self):
        if heap_in_use() is None:
            self.skipTest("the C heap cannot be measured here")
        lib = clib.load()
        mesh = TestMesh([(0, 0, 0), (2, 0, 0), (2, 2, 0), (0, 2, 0)], [[0, 1, 2, 3]])
        lib.iΔ收集三角面点ξLIB(mesh.object)
        scene = Scene(["A", "B", "C"], {"B": "A", "C": "A"})

        def filled(record, call):
            call(record)
            return record

        def written(text):
            record = clib.NarrowString.for_output()
            lib.wchar_string(text, record)
            return record

        cases = [
            ("char* text", lambda: lib.c__WCHAR_Utf8("自定义属性名字" * 4)),
            ("string with heap text", lambda: lib.s__UTF8_unicode("一个比较长的属性名字")),
            ("string written through its address", lambda: written("一个比较长的属性名字")),
            ("Vo record", lambda: lib.VoΔΔ找子级(scene.scene, scene.address("A"))),
            ("vector of Vi returned", lambda: lib.VΔΔ得V三角面序Vi面点ξtempLIBGLIB()),
            ("vector of Vi filled", lambda: filled(clib.ViList(), lambda r: lib.Δ收集面点ξLIB(mesh.object, r))),
            ("vertex links filled", lambda: filled(clib.VertexLinks(), lambda r: lib.ΔΔ收集连点点面LIB(mesh.object, r))),
            ("weight map filled", lambda: filled(clib.WeightMap(), lambda r: lib.ΔΔ计算最近距离几个权重LIB(
                clib.Vf.of([1, 3]), clib.Vi.of([7, 2]), r))),
        ]
        for name, hand_out in cases:
            with self.subTest(storage=name):
                for _ in range(50):
                    clib.release(hand_out())
                before = heap_in_use()
                for _ in range(self.ROUNDS):
                    clib.release(hand_out())
                self.assertLess(heap_in_use() - before, 4096)

def indented_code(text):
    """The lines of the indented code blocks of a text, unindented."""
    return "\n".join(line[4:] for line in text.splitlines() if line.startswith("    ") or not line.strip())


def expected_prints(code):
    """For each print() line of the code, the value its trailing comment shows, or None."""
    expected = []
    for line in code.splitlines():
        if line.startswith("print("):
            comment = line.partition("#")[2].strip()
            expected.append(str(ast.literal_eval(comment)) if comment else None)
    return expected


class FakeBpy(object):
    """bpy as far as the examples reach: bpy.context.object, a mesh object with as_pointer()."""

    def __init__(self, mesh):
        self.context = type("context", (), {"object": BlenderData(mesh.object)})


@unittest.skipUnless(LIBRARY, "CLIB_LIBRARY is not set")
class Examples(unittest.TestCase):
    """The examples of the README's package section and of the package's own docstring run as
    written and print what their comments show."""

    def run_example(self, code, names):
        mesh = TestMesh([(0, 0, 0), (2, 0, 0), (2, 2, 0), (0, 2, 0), (1, 3, 0)], [[0, 1, 2, 3]])
        saved = sys.modules.get("bpy")
        sys.modules["bpy"] = FakeBpy(mesh)
        namespace = dict(names, obj=BlenderData(mesh.object))
        printed = io.StringIO()
        try:
            with contextlib.redirect_stdout(printed):
                exec(compile(code, "example", "exec"), namespace)
        finally:
            if saved is None:
                del sys.modules["bpy"]
            else:
                sys.modules["bpy"] = saved
        lines = printed.getvalue().splitlines()
        expected = expected_prints(code)
        self.assertEqual(len(lines), len(expected), lines)
        for line, value in zip(lines, expected):
            if value is not None:
                self.assertEqual(line, value)
        return namespace

    def test_readme_package_section(self):
        with open(os.path.join(ROOT, "README.md"), encoding="utf-8") as readme:
            text = readme.read()
        section = text[text.index("## Python: the `clib` package") : text.index("## C and C++")]
        code = indented_code(section)
        self.assertIn("clib.load()", code)
        namespace = self.run_example(code, {})
        self.assertEqual(namespace["count"], 5)
        self.assertIsNone(namespace["name"].value)  # released

    def test_package_docstring(self):
        code = indented_code(clib.__doc__.split("Boundary forms")[0])
        self.assertIn("clib.load()", code)
        namespace = self.run_example(code, {})
        self.assertEqual(list(namespace["out"]), [5, 7, 9])
        self.assertEqual(namespace["count"], 5)

if __name__ == "__main__":
    unittest.main(verbosity=2)
