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


    def test_copies_and_constants(self):
        source = F44(*range(1, 17))
        for name, size, array in (("copy_f3_f3", 3, F3), ("copy_f33_f33", 9, F33), ("copy_f44_f44", 16, F44)):
            copy = self.fn(name, None, array, array)
            target = array()
            copy(array(*source[:size]), target)
            self.assertEqual(list(target), list(range(1, size + 1)), name)

        copy_f44_f33 = self.fn("copy_f44_f33", None, F44, F33)
        target = F33()
        copy_f44_f33(source, target)
        self.assertEqual(list(target), [1, 2, 3, 5, 6, 7, 9, 10, 11])

        zero_f3 = self.fn("ΔΔ归零f3B", None, F3)
        a = F3(1, 2, 3)
        zero_f3(a)
        self.assertEqual(list(a), [0, 0, 0])

        identity = self.fn("ΔΔ归零f44", None, F44)
        identity(source)
        self.assertEqual(list(source), [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1])

        diagonal = self.fn("ΔΔ赋f3一缩予f33二", None, F3, F33)
        target = F33(*([7] * 9))
        diagonal(F3(2, 3, 4), target)
        self.assertEqual(list(target), [2, 0, 0, 0, 3, 0, 0, 0, 4])

    def test_f3_arithmetic_into_one_of_its_inputs(self):
        cases = (
            ("f3一f3_f3", [-0.5, 4.25, -3], [-0.5, 4.25, -3]),
            ("f3十f3_f3", [2.5, 0.75, 9], [2.5, 0.75, 9]),
            ("f3十f3Ξ2_f3", [1.25, 0.375, 4.5], [1.25, 0.375, 4.5]),
        )
        for name, into_a, into_b in cases:
            operation = self.fn(name, None, F3, F3, F3)
            a, b = F3(1, 2.5, 3), F3(1.5, -1.75, 6)
            operation(a, b, a)
            self.assertEqual(list(a), into_a, name)
            a, b = F3(1, 2.5, 3), F3(1.5, -1.75, 6)
            operation(a, b, b)
            self.assertEqual(list(b), into_b, name)

        scale = self.fn("fΧf3_", None, ctypes.c_float, F3)
        a = F3(1, -2, 0.5)
        scale(-3, a)
        self.assertEqual(list(a), [-3, 6, -1.5])

        distance = self.fn("fΔΔ求两点对角线长", ctypes.c_float, F3, F3)
        self.assertEqual(distance(F3(-1, 2, 3), F3(1, 5, 9)), 7.0)

    def test_axis_rows_and_inversion(self):
        normalize = self.fn("normalize_f33", None, F33)
        matrix = F33(3, 0, 4, 0, 0, 0, 0, -2, 0)
        normalize(matrix)
        self.assertSequenceAlmostEqual(list(matrix), [0.6, 0, 0.8, 0, 0, 0, 0, -1, 0])

        # An object matrix turned by 30 degrees about z and scaled (2, 3, 4).
        compose = self.fn("ΔΔ变f3一位f4二向f3三缩为f44四", None, F3, F4, F3, F44)
        turn = F4(math.cos(math.pi / 12), 0, 0, math.sin(math.pi / 12))
        obmat = F44()
        compose(F3(5, 6, 7), turn, F3(2, 3, 4), obmat)
        scale_of = self.fn("ΔΔ开方三轴互乘和f44一给f3二", None, F44, F3)
        scale = F3()
        scale_of(obmat, scale)
        self.assertSequenceAlmostEqual(list(scale), [2, 3, 4])

        invert = self.fn("ΔΔ反转f44一为f44二", ctypes.c_int, F44, F44)
        out = F44()
        translation = F44(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 2, -3, 0.5, 1)
        self.assertEqual(invert(translation, out), 1)
        self.assertEqual(list(out), [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -2, 3, -0.5, 1])
        first_column_zero = F44(0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 1, 1)
        self.assertEqual(invert(first_column_zero, out), 0)

    def test_frame_of_three_given_axes_is_taken_as_given(self):
        frame = self.fn("mΔ两v生成m", clib.M, VECTOR_P, VECTOR_P, VECTOR_P, VECTOR_P, ctypes.c_char_p)
        a, b, c, loc = clib.Vector(2, 1, 0), clib.Vector(1, 3, 0), clib.Vector(0, 1, 5), clib.Vector(4, 5, 6)
        result = frame(ctypes.byref(a), ctypes.byref(b), ctypes.byref(c), ctypes.byref(loc), b"X")
        self.assertEqual(list(result.v), [2, 1, 0, 0, 1, 3, 0, 0, 0, 1, 5, 0, 4, 5, 6, 1])
        self.assertEqual((a.xyz(), b.xyz(), c.xyz()), ((2, 1, 0), (1, 3, 0), (0, 1, 5)))

    def test_quaternion_dot_scale_and_checks(self):
        dot = self.fn("fΔΔ四轴互相乘和f4一f4二", ctypes.c_float, F4, F4)
        self.assertEqual(dot(F4(1, 2, 3, 4), F4(-1, 0.5, 2, 0.25)), 7.0)
        scale = self.fn("ΔΔ积各轴f一给f4二", None, ctypes.c_float, F4)
        q = F4(1, -2, 0.5, 0)
        scale(0.5, q)
        self.assertEqual(list(q), [0.5, -1, 0.25, 0])

        to_quaternion = self.fn("ΔΔ变f44一为f4二向", None, F44, F4)
        to_quaternion(F44(3, 0, 0, 0, 0, 3, 0, 0, 0, 0, 3, 0, 9, 9, 9, 1), q)
        self.assertEqual(list(q), [1, 0, 0, 0])

        checked = self.fn("ΔΔ变f4_f33", None, F4, F33)
        matrix = F33()
        warning = clib.standard_error_of(lambda: checked(F4(2, 0, 0, 0), matrix))
        expected = "Warning! ΔΔ变f4_f33() called with non-normalized: size 4.00000000 *** report a bug ***\n"
        self.assertEqual(warning, expected.encode("gbk"))
        self.assertEqual(list(matrix), [1, 0, 0, 0, 1, 0, 0, 0, 1])
        self.assertEqual(clib.standard_error_of(lambda: checked(F4(0, 0.6, 0.8, 0), matrix)), b"")

        compose = self.fn("ΔΔ变f3一位f4二向f3三缩为f44四", None, F3, F4, F3, F44)
        out = F44()
        compose(F3(1, 2, 3), F4(1, 0, 0, 0), F3(2, 3, 4), out)
        self.assertEqual(list(out), [2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 1, 2, 3, 1])

    def test_plane_measures_and_messages(self):
        uv_length = self.fn("fΔΔ求两点UV长", ctypes.c_float, F3, F3)
        self.assertEqual(uv_length(F3(0, 0, 9), F3(3, -4, -9)), 5.0)

        angle = self.fn("fΔΔ知三点求对角弧", ctypes.c_float, F3, F3, F3)
        self.assertAlmostEqual(angle(F3(1, 0, 0), F3(0, 1, 0), F3(0, 0, 0)), math.pi / 2, places=6)

        circle = self.fn("bΔΔ求圆心与半径坐标给f3四", ctypes.c_bool, F3, F3, F3, F3)
        for p1, p2, p3 in (((0, 0, 0), (1, 1, 0), (2, 2, 0)), ((0, 0, 0), (1, 1e-6, 0), (4, 4e-6, 0))):
            out = F3(-9, -9, -9)
            found, printed = clib.result_and_output(lambda: circle(F3(*p1), F3(*p2), F3(*p3), out))
            self.assertEqual((found, printed, list(out)), (False, "三点不构成圆\n".encode("gbk"), [-9, -9, -9]))

        arc = self.fn("fΔΔ求加弧正真", ctypes.c_float, F3, F3, ctypes.c_float, ctypes.c_bool)
        result, printed = clib.result_and_output(lambda: arc(F3(1, -1, 0), F3(1, 0, 0), 0.25, True))
        self.assertEqual(printed, b"y<=0\n")
        self.assertAlmostEqual(result, 1.5 * math.pi + 0.25, places=5)


if __name__ == "__main__":
    clib.main()
