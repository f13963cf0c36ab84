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

    def test_every_printer_prints_its_format(self):
        """Each printer as the add-on declares it; literals in GBK, the label as given."""
        float3 = ctypes.c_float * 3
        keep = []
        f3 = float3(1.5, -2, 0.25)
        d3 = (ctypes.c_double * 3)(0.1, 1e6, -3)
        f33 = (ctypes.c_float * 9)(*range(1, 10))
        f44 = (ctypes.c_float * 16)(*range(16))
        m3 = clib.M3((ctypes.c_float * 9)(*range(1, 10)))
        vf = clib.container_of(ctypes.c_float, [0.5, 2], keep)
        vv_items = [clib.Vector(1, 2, 3), clib.Vector(-1, 0, 0.125)]
        vv = clib.container_of(clib.Vector, vv_items, keep)

        def rows(values, columns, fmt):
            return "".join(fmt % tuple(values[i : i + columns]) for i in range(0, len(values), columns))

        label = "标签".encode()
        address = ctypes.c_void_p
        cases = [
            ("ΔΔ打印f3LIB", address, f3,
             "----f3--%s＝----------------------\n", "1.500000  -2.000000  0.250000  \n"),
            ("ΔΔ打印d3LIB", address, d3,
             "----d3--%s＝----------------------\n", "0.100000  1000000.000000  -3.000000  \n"),
            ("ΔΔ打印f33LIB", address, f33,
             "----f33--%s＝----------------------\n", rows(range(1, 10), 3, " %f  , %f  , %f  ,\n")),
            ("ΔΔ打印f44LIB", address, f44,
             "----f44 %s＝------------------------\n", rows(range(16), 4, " %f  , %f  , %f  , %f  ,\n")),
            ("ΔΔ打印Matrix3X3LIB", address, f33,
             "----Matrix3X3 %s＝------------------------\n", rows(range(1, 10), 3, "%f   %f   %f  \n")),
            ("ΔΔ打印m3LIB", clib.M3, m3,
             "----m3 %s= ------------------------\n",
             " 1.000000  2.000000   3.000000 \n" + rows(range(4, 10), 3, "%f  %f   %f \n")),
            ("ΔΔ打印VfLIB", ctypes.POINTER(clib.Container), ctypes.byref(vf),
             "----vector %s＝ ------------------------\n ",
             "Vi=   0.500000   Vi=   2.000000   --------------------\n"),
            ("ΔΔ打印VvLIB", ctypes.POINTER(clib.Container), ctypes.byref(vv),
             "----Vv %s＝ ------------------------\n ",
             " Vv =  1.000000   2.000000   3.000000   \n Vv =  -1.000000   0.000000   0.125000   \n"),
        ]
        for name, argument_type, argument, header, body in cases:
            with self.subTest(name):
                printer = self.printer(name, argument_type)
                out = standard_output_of(lambda: printer(label, argument))
                before, after = header.split("%s")
                expected = before.encode("gbk") + label + after.encode("gbk") + body.encode("gbk")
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
