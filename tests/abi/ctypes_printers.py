"""The value printers as the add-on calls them: records by value, containers by address."""
import ctypes
import unittest

import clib_ctypes as clib

standard_output_of = clib.standard_output_of


class Printers(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.lib = clib.load()

    def printer(self, name, value_type):
        return clib.export(self.lib, name, None, ctypes.c_char_p, value_type)

    def test_vector_by_value(self):
        print_v = self.printer("ΔΔ打印vLIB", clib.Vector)
        out = standard_output_of(lambda: print_v(b"a", clib.Vector(1, 2, 3)))
        self.assertEqual(out, "----V a＝ ------------------------\n  1.000000  2.000000   3.000000 \n".encode("gbk"))

    def test_quaternion_and_matrix_by_value(self):
        print_q = self.printer("ΔΔ打印qLIB", clib.Q)
        print_m = self.printer("ΔΔ打印mLIB", clib.M)
        matrix = clib.M((ctypes.c_float * 16)(*[float(i) for i in range(16)]))
        out = standard_output_of(lambda: (print_q(b"q", clib.Q(1, 2, 3, 4)), print_m("名".encode(), matrix)))
        expected = "----Qq＝ ------------------------\n1.000000  2.000000   3.000000  4.000000 \n".encode("gbk")
        expected += b"----" + "名".encode() + "＝------------------------\n".encode("gbk")
        for row in range(4):
            expected += "{:f}   {:f}   {:f}    {:f} \n".format(*range(4 * row, 4 * row + 4)).encode()
        self.assertEqual(out, expected)

    def test_int_container_by_address(self):
        print_vi = self.printer("ΔΔ打印ViLIB", ctypes.POINTER(clib.Container))
        values = (ctypes.c_int * 2)(7, -1)
        begin = ctypes.addressof(values)
        container = clib.Container(None, begin, begin + 8, begin + 8)
        out = standard_output_of(lambda: (print_vi(b"v", ctypes.byref(container)), print_vi(b"e", clib.Container())))
        self.assertEqual(
            out,
            "----vector v＝ ------------------------\n Vi=   7  Vi=   -1  --------------------\n"
            "----vector e＝ ------------------------\n --------------------\n".encode("gbk"),
        )


if __name__ == "__main__":
    clib.main()
