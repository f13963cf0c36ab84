"""The parent-child registry and the hierarchy queries as the add-on calls them."""
import ctypes
import unittest

import clib_ctypes as clib
from clib_ctypes import gbk

OBJECT_SIZE, OBJECT_NAME, OBJECT_PARENT = 1440, 32, 216
BASE_SIZE, BASE_OBJECT = 40, 32
SCENE_SIZE, SCENE_BASE = 5472, 152
CONTEXT_SIZE, CONTEXT_SCENE = 88, 80


class Scene:
    """A scene whose bases hold the named objects; parents maps a child's name to its parent's."""

    def __init__(self, names, parents):
        self.objects = {name: ctypes.create_string_buffer(OBJECT_SIZE) for name in names}
        for name, buffer in self.objects.items():
            ctypes.memmove(ctypes.addressof(buffer) + OBJECT_NAME, ("OB" + name).encode(), len(name) + 2)
        for child, parent in parents.items():
            ctypes.c_void_p.from_address(self.address(child) + OBJECT_PARENT).value = self.address(parent)
        self.bases = [ctypes.create_string_buffer(BASE_SIZE) for _ in names]
        for index, (base, name) in enumerate(zip(self.bases, names)):
            words = ctypes.c_void_p * 5
            link = words.from_buffer(base)
            link[0] = ctypes.addressof(self.bases[index + 1]) if index + 1 < len(names) else None
            link[1] = ctypes.addressof(self.bases[index - 1]) if index > 0 else None
            link[BASE_OBJECT // 8] = self.address(name)
        self.scene = ctypes.create_string_buffer(SCENE_SIZE)
        if self.bases:
            ends = (ctypes.c_void_p * 2).from_address(ctypes.addressof(self.scene) + SCENE_BASE)
            ends[0], ends[1] = ctypes.addressof(self.bases[0]), ctypes.addressof(self.bases[-1])
        self.context = ctypes.create_string_buffer(CONTEXT_SIZE)
        ctypes.c_void_p.from_address(ctypes.addressof(self.context) + CONTEXT_SCENE).value = ctypes.addressof(self.scene)

    def address(self, name):
        return ctypes.addressof(self.objects[name])


class Hierarchy(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        lib = clib.load()
        cls.build = clib.export(lib, "ΔΔ场景建立父子LIB", None, ctypes.c_void_p)
        cls.clear = clib.export(lib, "ΔΔ清空父子层级GGLIB", None)
        cls.add = clib.export(lib, "ΔΔ场景添加单个o子到父GGLIB", None, ctypes.c_void_p, ctypes.c_void_p)
        cls.rebuild = clib.export(lib, "ΔΔ再建父子嵌套关系", None)
        cls.remove = clib.export(lib, "ΔΔ删除这个物从父子层级GG", None, ctypes.c_void_p)
        cls.children = clib.export(lib, "VoΔΔ找子级", ctypes.POINTER(clib.Container), ctypes.c_void_p, ctypes.c_void_p)
        cls.outline = clib.export(lib, "outline_delete_hierarchy", None, ctypes.c_void_p, ctypes.c_void_p, ctypes.c_void_p)

    def setUp(self):
        # A parent of B, B parent of D, C on its own.
        self.world = Scene(["A", "B", "C", "D"], {"B": "A", "D": "B"})
        clib.standard_output_of(self.clear)

    def tearDown(self):
        clib.standard_output_of(self.clear)

    def test_build_prints_each_step_and_registers_two_parents(self):
        printed = clib.standard_output_of(lambda: self.build(ctypes.addressof(self.world.context)))
        self.assertEqual(
            printed,
            gbk(" ΔΔ场景建立父子LIB   \n")
            + gbk("ΔΔ清空父子层级GGLIB  size=0  \n")
            + gbk("添加了一个子物体=OBB   父=OBA   size= 1\n")
            + gbk("添加了一个子物体=OBD   父=OBB   size= 2\n")
            + gbk("ΔΔ再建父子嵌套关系 Do父Vpare子相对父ιGG.size2\n"),
        )
        self.assertEqual(clib.standard_output_of(self.clear), gbk("ΔΔ清空父子层级GGLIB  size=2  \n"))

    def test_removal_walks_the_keys_in_address_order(self):
        clib.standard_output_of(lambda: self.build(ctypes.addressof(self.world.context)))
        keys = sorted(["A", "B"], key=self.world.address)
        printed = clib.standard_output_of(lambda: self.remove(self.world.address("A")))
        expected = b""
        for key in keys:
            expected += gbk("总父=") + ("OB" + key).encode() + gbk("   \n")
            if key == "A":
                expected += gbk("删除这个物件从父子层级   OBA   \n")
        self.assertEqual(printed, expected)
        self.assertEqual(clib.standard_output_of(self.clear), gbk("ΔΔ清空父子层级GGLIB  size=1  \n"))

    def test_adding_an_object_without_parent_registers_nothing(self):
        printed = clib.standard_output_of(lambda: self.add(None, self.world.address("C")))
        self.assertEqual(printed, gbk("没有父物体,没有添加子物体=OBC   size= 0\n"))
        self.assertEqual(clib.standard_output_of(self.clear), gbk("ΔΔ清空父子层级GGLIB  size=0  \n"))

    def children_of(self, parent):
        holder = {}
        scene = ctypes.addressof(self.world.scene)
        printed = clib.standard_output_of(lambda: holder.update(vector=self.children(scene, parent)))
        vector = holder["vector"]
        found = vector.contents.items(ctypes.c_void_p)
        clib.libc.free(vector.contents.first)
        clib.libc.free(ctypes.cast(vector, ctypes.c_void_p))
        return found, printed

    def test_direct_children_come_back_as_a_new_vector_the_caller_frees(self):
        found, printed = self.children_of(self.world.address("A"))
        self.assertEqual(found, [self.world.address("B")])
        self.assertEqual(printed, gbk("添加了一个物体  OBB\n"))
        found, _ = self.children_of(None)
        self.assertEqual(found, [self.world.address("A"), self.world.address("C")])
        found, printed = self.children_of(self.world.address("D"))
        self.assertEqual((found, printed), ([], b""))

    def test_outline_walk_changes_nothing(self):
        before = [bytes(buffer) for buffer in self.world.objects.values()]
        printed = clib.standard_output_of(lambda: self.outline(None, ctypes.addressof(self.world.scene), ctypes.addressof(self.world.bases[0])))
        printed += clib.standard_output_of(lambda: self.outline(None, ctypes.addressof(self.world.scene), None))
        self.assertEqual(printed, b"")
        self.assertEqual([bytes(buffer) for buffer in self.world.objects.values()], before)


if __name__ == "__main__":
    clib.main()
