"""The math exports as the add-on calls them through ctypes: arrays by address, 卍Vector by
address, m3 and m returned by value, floats and flags returned."""
import ctypes
import math
import unittest

import clib_ctypes as clib

F3 = ctypes.c_float * 3
F4 = ctypes.c_float * 4
F33 = ctypes.c_float * 9
F44 = ctypes.c_float * 16
D3 = ctypes.c_double * 3
P = ctypes.POINTER
VECTOR_P = P(clib.Vector)


class Math(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.lib = clib.load()

    def fn(self, name, restype, *argtypes):
        return clib.export(self.lib, name, restype, *argtypes)

    def assertSequenceAlmostEqual(self, actual, expected, places=6):
        self.assertEqual(len(actual), len(expected))
        for a, e in zip(actual, expected):
            self.assertAlmostEqual(a, e, places=places)

    def test_copy_and_arithmetic_on_arrays(self):
        copy_f33_f44 = self.fn("copy_f33_f44", None, F33, F44)
        target = F44(*([-1.0] * 16))
        copy_f33_f44(F33(*range(1, 10)), target)
        self.assertEqual(list(target), [1, 2, 3, -1, 4, 5, 6, -1, 7, 8, 9, -1, -1, -1, -1, -1])

        cross = self.fn("f3Γf3_f3", None, F3, F3, F3)
        out = F3()
        cross(F3(1, 0, 0), F3(0, 1, 0), out)
        self.assertEqual(list(out), [0, 0, 1])

        difference = self.fn("d3一d3_f3", None, D3, D3, F3)
        difference(D3(1e8 + 1.5, 0, 0), D3(1e8, 0, 0), out)
        self.assertEqual(out[0], 1.5)

        distance = self.fn("f__f3乛f3", ctypes.c_float, F3, F3)
        self.assertEqual(distance(F3(1, 2, 3), F3(3, 5, 9)), 7.0)

    def test_inversion_into_an_f44(self):
        invert = self.fn("ΔΔ反转f44一为f44二", ctypes.c_int, F44, F44)
        out = F44()
        self.assertEqual(invert(F44(2, 0, 0, 0, 0, 4, 0, 0, 0, 0, 8, 0, 1, 1, 1, 1), out), 1)
        self.assertEqual(list(out), [0.5, 0, 0, 0, 0, 0.25, 0, 0, 0, 0, 0.125, 0, -0.5, -0.25, -0.125, 1])
        self.assertEqual(invert(F44(), out), 0)

    def test_vectors_by_address_and_matrices_by_value(self):
        m3_from_axes = self.fn("m3Δ两v生成m3", clib.M3, VECTOR_P, VECTOR_P, VECTOR_P)
        a, b, c = clib.Vector(0, 0, 0), clib.Vector(0, 1, 0), clib.Vector(0, 0, 1)
        result = m3_from_axes(ctypes.byref(a), ctypes.byref(b), ctypes.byref(c))
        self.assertEqual(list(result.v), [1, 0, 0, 0, 1, 0, 0, 0, 1])
        self.assertEqual(a.xyz(), (1, 0, 0))

        frame = self.fn("mΔ两v生成m", clib.M, VECTOR_P, VECTOR_P, VECTOR_P, VECTOR_P, ctypes.c_char_p)
        for axis, third in ((b"", [0, 0, 3]), (b"Z", [0, 0, 1])):
            a, b, c, loc = clib.Vector(0, 0, 0), clib.Vector(0, 2, 0), clib.Vector(0, 0, 3), clib.Vector()
            result = frame(ctypes.byref(a), ctypes.byref(b), ctypes.byref(c), ctypes.byref(loc), axis)
            self.assertEqual(list(result.v), [1, 0, 0, 0, 0, 1, 0, 0] + third + [0, 0, 0, 0, 1])

        f3_p = P(ctypes.c_float)
        f3_frame = self.fn("mΔ两f3生成m", clib.M, f3_p, f3_p, f3_p, f3_p)
        result = f3_frame(None, F3(0, 3, 0), F3(0, 0, 4), F3(7, 8, 9))
        self.assertEqual(list(result.v), [12, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 7, 8, 9, 1])

    def test_quaternions(self):
        normalize_q = self.fn("normalize_q", ctypes.c_float, F4)
        q = F4(0, 0, 0, 0)
        self.assertEqual(normalize_q(q), 0.0)
        self.assertEqual(list(q), [0, 1, 0, 0])

        to_quaternion = self.fn("ΔΔ变f33一为f4二向", None, F33, F4)
        to_quaternion(F33(1, 0, 0, 0, -1, 0, 0, 0, -1), q)
        self.assertEqual(list(q), [0, 1, 0, 0])

        to_matrix = self.fn("ΔΔ转f4_f33", None, F4, F33)
        h = math.sqrt(0.5)
        matrix = F33()
        to_matrix(F4(h, 0, 0, h), matrix)
        self.assertSequenceAlmostEqual(list(matrix), [0, 1, 0, -1, 0, 0, 0, 0, 1])

        compose = self.fn("ΔΔ变f3一位f4二向f3三缩为f44四", None, F3, F4, F3, F44)
        out = F44()
        compose(F3(1, 2, 3), F4(h, 0, 0, h), F3(2, 1, 1), out)
        self.assertSequenceAlmostEqual(list(out), [0, 2, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1])

    def test_plane_geometry(self):
        circle = self.fn("bΔΔ求圆心与半径坐标给f3四", ctypes.c_bool, F3, F3, F3, F3)
        out = F3()
        self.assertTrue(circle(F3(0, 1, 0), F3(1, 0, 0), F3(0, -1, 0), out))
        self.assertEqual(list(out), [0, 0, 1])

        arc = self.fn("fΔΔ求加弧正真", ctypes.c_float, F3, F3, ctypes.c_float, ctypes.c_bool)
        self.assertAlmostEqual(arc(F3(0, 1, 0), F3(0, 0, 0), 0.5, True), math.pi / 2 + 0.5, places=6)
        self.assertAlmostEqual(arc(F3(0, 1, 0), F3(0, 0, 0), 0.5, False), math.pi / 2 - 0.5, places=6)


if __name__ == "__main__":
    clib.main()
