"""The nearest-candidate searches and the weights, called through ctypes."""
import ctypes
import unittest

import clib_ctypes as clib

PTR = ctypes.POINTER(clib.Container)
F44 = ctypes.c_float * 16
F44_ARG = ctypes.POINTER(ctypes.c_float)
IDENTITY = F44(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1)


class WeightEntry(ctypes.Structure):
    """An element of the weight map: the candidate index and its weight, ascending by index."""

    _fields_ = [("index", ctypes.c_int), ("weight", ctypes.c_float)]


def release(record):
    clib.libc.free(record.first)


class Nearest(unittest.TestCase):
    def setUp(self):
        lib = clib.load()
        self.keep = []
        self.nearest = clib.export(lib, "iΔΔ这点寻找最近距离ξLIB", ctypes.c_int, ctypes.POINTER(clib.Vector), PTR,
                                   ctypes.POINTER(ctypes.c_float), ctypes.c_int)
        self.nearest_k = clib.export(lib, "iΔΔ这点寻找最近距离几个LIB", ctypes.c_int, ctypes.POINTER(ctypes.c_int),
                                     ctypes.POINTER(ctypes.c_float), ctypes.POINTER(clib.Vector), ctypes.c_bool,
                                     F44_ARG, PTR, PTR, PTR, PTR)
        self.nearest_each = clib.export(lib, "ΔΔ寻找最近距离几个元素LIB", None, ctypes.POINTER(ctypes.c_int),
                                        ctypes.POINTER(ctypes.c_float), ctypes.c_bool, F44_ARG, F44_ARG, PTR, PTR, PTR)
        self.weights = clib.export(lib, "ΔΔ计算最近距离几个权重LIB", None, PTR, PTR, PTR)

    def points(self, xs):
        return clib.container_of(clib.Vector, [clib.Vector(x, 0, 0) for x in xs], self.keep)

    def test_single_nearest(self):
        query = clib.Vector(0, 0, 0)
        cases = [([5, 6], 4, -1), ([0.5, 0, -0.5], 1, 1), ([2, -2], 3, 0), ([0], -1, -1)]
        for xs, window, expected in cases:
            with self.subTest(xs=xs, window=window):
                found = self.nearest(ctypes.byref(query), ctypes.byref(self.points(xs)),
                                     ctypes.byref(ctypes.c_float(window)), 0)
                self.assertEqual(found, expected)

    def test_null_addresses_give_the_neutral_result(self):
        query = clib.Vector(0, 0, 0)
        self.assertEqual(self.nearest(ctypes.byref(query), None, ctypes.byref(ctypes.c_float(1)), 0), -1)
        candidates, empty = self.points([1, 2]), clib.Container()
        found = self.nearest_k(ctypes.byref(ctypes.c_int(1)), ctypes.byref(ctypes.c_float(5)), ctypes.byref(query),
                               True, None, ctypes.byref(candidates), ctypes.byref(empty), ctypes.byref(empty),
                               ctypes.byref(empty))
        self.assertEqual(found, 0)
        self.weights(None, None, None)

    def test_three_nearest_with_exclusions(self):
        candidates = self.points([50, 2, 60, 1, 70, 80, 90])
        query = clib.Vector(0, 0, 0)
        for window, excluded, expected_found, expected in [
            (10, [], 0, ([2, 1, -1], [1, 3, -1])),
            (0, [], 1, ([50, 2, 1], [0, 1, 3])),
            (-1, [3], 1, ([50, 2, 60], [0, 1, 2])),
        ]:
            with self.subTest(window=window, excluded=excluded):
                excluded_record = clib.container_of(ctypes.c_int, excluded, self.keep)
                distances, indices = clib.Container(), clib.Container()
                found = self.nearest_k(ctypes.byref(ctypes.c_int(3)), ctypes.byref(ctypes.c_float(window)),
                                       ctypes.byref(query), False, IDENTITY, ctypes.byref(candidates),
                                       ctypes.byref(excluded_record), ctypes.byref(distances), ctypes.byref(indices))
                self.assertEqual(found, expected_found)
                self.assertEqual((distances.items(ctypes.c_float), indices.items(ctypes.c_int)), expected)
                release(distances)
                release(indices)

    def test_many_queries_fill_slots_outside_the_window(self):
        queries = clib.container_of(clib.Vector, [clib.Vector(0, 0, 0), clib.Vector(100, 0, 0)], self.keep)
        candidates = self.points([50, 2, 60, 1, 40, 80, 90])
        result = clib.Container()
        shift = F44(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 5, 1)
        self.nearest_each(ctypes.byref(ctypes.c_int(3)), ctypes.byref(ctypes.c_float(10)), True, shift, shift,
                          ctypes.byref(queries), ctypes.byref(candidates), ctypes.byref(result))
        entries = result.items(clib.Container)
        self.assertEqual([e.items(ctypes.c_int) for e in entries], [[1, 3, 4], [6, 5, 2]])
        for e in entries:
            release(e)
        release(result)

    def test_weights_into_the_map(self):
        distances = clib.container_of(ctypes.c_float, [1, 3], self.keep)
        indices = clib.container_of(ctypes.c_int, [7, 2], self.keep)
        weights = clib.Container()
        self.weights(ctypes.byref(distances), ctypes.byref(indices), ctypes.byref(weights))
        self.assertEqual([(e.index, e.weight) for e in weights.items(WeightEntry)], [(2, 0.25), (7, 0.75)])
        release(weights)


if __name__ == "__main__":
    clib.main()
