"""The text conversions as the add-on calls them: buffers freed with libc free, strings by value."""
import ctypes
import unittest

import clib_ctypes as clib


def heap_text_address(record):
    return ctypes.c_void_p.from_buffer(record, 8).value


class Conversions(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.lib = clib.load()

    def take(self, address, length):
        self.assertTrue(address)
        data = ctypes.string_at(address, length)
        clib.libc.free(address)
        return data

    def test_wide_to_utf8_buffer(self):
        convert = clib.export(self.lib, "c__WCHAR_Utf8", ctypes.c_void_p, ctypes.c_wchar_p)
        self.assertEqual(self.take(convert("ip属性"), 9), "ip属性".encode() + b"\0")
        self.assertIsNone(convert(None))

    def test_wide_string_object_to_utf8_buffer(self):
        convert = clib.export(self.lib, "c__unicode_UTF8", ctypes.c_void_p, ctypes.POINTER(clib.WideString))
        keep = []
        for text in ("ab", "自定义属性名字"):
            record = clib.WideString.holding(text, keep)
            encoded = text.encode()
            self.assertEqual(self.take(convert(ctypes.byref(record)), len(encoded) + 2), encoded + b"\0\0")

    def test_wide_to_ansi_buffer(self):
        convert = clib.export(self.lib, "c__wchar_char", ctypes.c_void_p, ctypes.c_wchar_p)
        self.assertEqual(self.take(convert("ip属性"), 7), "ip属性".encode("gbk") + b"\0")
        self.assertEqual(self.take(convert(""), 1), b"\0")

    def test_wide_string_object_in_the_current_locale(self):
        convert = clib.export(self.lib, "c__wstring_UTF8", ctypes.c_void_p, ctypes.POINTER(clib.WideString))
        keep = []
        # "ab属性" stops before 属 in any locale: ASCII-only, or multibyte past the 4-byte budget.
        for text, expected in (("abc", b"abc\0"), ("ab属性", b"ab\0"), ("", b"\0")):
            record = clib.WideString.holding(text, keep)
            self.assertEqual(self.take(convert(ctypes.byref(record)), len(expected)), expected)

    def test_wide_into_a_narrow_string_object(self):
        convert = clib.export(self.lib, "wchar_string", None, ctypes.c_wchar_p, ctypes.POINTER(clib.NarrowString))
        out = clib.NarrowString(None, b"", 0, 15)
        convert("属性名", ctypes.byref(out))
        self.assertEqual(out.bytes(), "属性名".encode("gbk"))
        convert("一个比较长的属性名字", ctypes.byref(out))
        self.assertEqual(out.bytes(), "一个比较长的属性名字".encode("gbk"))
        clib.libc.free(heap_text_address(out))

    def test_utf8_to_console_string_by_value(self):
        convert = clib.export(self.lib, "s__UTF8_unicode", clib.NarrowString, ctypes.c_char_p)
        self.assertEqual(convert("ip属性".encode()).bytes(), "ip属性".encode("gbk"))
        self.assertEqual(convert(b"").bytes(), b"")
        convert_object = clib.export(
            self.lib, "s__UTF8S_unicode", clib.NarrowString, ctypes.POINTER(clib.NarrowString)
        )
        source = clib.NarrowString(None, "属性".encode(), 6, 15)
        self.assertEqual(convert_object(ctypes.byref(source)).bytes(), "属性".encode("gbk"))


class SeparatorSplit(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.split = clib.export(
            clib.load(), "sΔ找分隔左右LIB", clib.NarrowString, ctypes.c_char_p, ctypes.c_char_p, ctypes.c_bool
        )

    def traced_split(self, text, separator, left):
        return clib.result_and_output(lambda: self.split(text, separator, left))

    def test_trace_and_result_of_each_side(self):
        ab_cd = "c找  a\nc找  b\nc找  _\ni位置  2 \n".encode("gbk")
        abc = "c找  a\nc找  b\nc找  c\ni位置  3 \n".encode("gbk")
        for text, left, result, trace in (
            (b"ab_cd", True, b"ab", ab_cd),
            (b"ab_cd", False, b"cd", ab_cd),
            (b"abc", True, b"abc", abc),
            (b"abc", False, b"", abc),
        ):
            with self.subTest(text=text, left=left):
                record, out = self.traced_split(text, b"_", left)
                self.assertEqual(record.bytes(), result)
                self.assertEqual(out, trace)

    def test_long_result_is_heap_text(self):
        record, _ = self.traced_split(b"x_a_rather_long_right_side", b"_", False)
        self.assertEqual(record.bytes(), b"a_rather_long_right_side")
        self.assertGreaterEqual(record.capacity, 16)
        clib.libc.free(heap_text_address(record))


if __name__ == "__main__":
    clib.main()
