"""The cubic path through keys, called through ctypes as the add-on's chain code does."""
import ctypes
import unittest

import clib_ctypes as clib

PTR = ctypes.POINTER(clib.Container)


class CubicPath(unittest.TestCase):
    def setUp(self):
        self.sample = clib.export(clib.load(), "ΔΔB3Line", None, ctypes.c_int, ctypes.c_int, PTR, PTR, PTR)
        self.keep = []

    def run_path(self, keys, times, limit, out_size):
        key_record = clib.container_of(clib.Vector, [clib.Vector(*k) for k in keys], self.keep)
        time_record = clib.container_of(ctypes.c_int, times, self.keep)
        out = clib.container_of(clib.Vector, [clib.Vector(-7, -7, -7)] * out_size, self.keep)
        self.sample(len(keys), limit, ctypes.byref(key_record), ctypes.byref(time_record), ctypes.byref(out))
        return [p.xyz() for p in out.items(clib.Vector)]

    def test_two_keys_ease_in_and_out(self):
        out = self.run_path([(0, 0, 0), (10, 0, 0)], [5], 5, 6)
        for (x, y, z), expected in zip(out, [0, 1.52, 3.76, 6.24, 8.48]):
            self.assertAlmostEqual(x, expected, places=4)
            self.assertEqual((y, z), (0, 0))
        self.assertEqual(out[5], (-7, -7, -7))

    def test_four_keys_reach_every_key(self):
        keys = [(0, 0, 0), (10, 0, 0), (20, 5, 0), (30, 0, 0)]
        out = self.run_path(keys, [4, 4, 4], 12, 12)
        for k in range(3):
            for got, want in zip(out[4 * k], keys[k]):
                self.assertAlmostEqual(got, want, places=4)
        for got, want in zip(out[1], (1.563, -0.301, 0)):
            self.assertAlmostEqual(got, want, places=3)
        for got, want in zip(out[5], (12.617, 1.359, 0)):
            self.assertAlmostEqual(got, want, places=3)

    def test_too_small_limit_and_short_out(self):
        self.assertEqual(self.run_path([(0, 0, 0), (1, 0, 0)], [5], 2, 3), [(-7, -7, -7)] * 3)
        out = self.run_path([(0, 0, 0), (1, 0, 0)], [50], 100, 3)
        self.assertNotIn((-7, -7, -7), out)


if __name__ == "__main__":
    clib.main()
