"""Curve objects laid out as Blender 2.79 holds them, built into a demo World.

The chain demo's builder (demo/blender279.py) has no curves; the face frames need one whose
splines are the strands. Poly splines only: each a Nurb with its BPoint array.

Python 3.5 syntax only, like the builder it extends.
"""
import ctypes

import blender279 as b

OB_CURVE = 2
CURVE_SIZE, CURVE_NURB = 528, 136
NURB_SIZE, NURB_PNTSU, NURB_PNTSV, NURB_FLAGU, NURB_BP = 88, 24, 28, 44, 64
BPOINT_SIZE, BPOINT_RADIUS = 36, 28
CU_NURB_CYCLIC = 1


def curve_object(world, name, splines, cyclic=False):
    """An object of type curve whose Curve holds one poly spline per list of points."""
    curve = world.block(CURVE_SIZE)
    b.write_text(curve, b.ID_NAME, "CU" + name, 66)
    for points in splines:
        nurb = world.block(NURB_SIZE)
        bp = world.block(BPOINT_SIZE * max(len(points), 1))
        for index, point in enumerate(points):
            b.write_floats(bp + BPOINT_SIZE * index, tuple(point) + (1.0,))
            b.write_floats(bp + BPOINT_SIZE * index + BPOINT_RADIUS, (1.0,))
        b.write_int(nurb, NURB_PNTSU, len(points))
        b.write_int(nurb, NURB_PNTSV, 1)
        ctypes.c_short.from_address(nurb + NURB_FLAGU).value = CU_NURB_CYCLIC if cyclic else 0
        b.write_pointer(nurb, NURB_BP, bp)
        b.append_link(curve + CURVE_NURB, nurb)
    return world.object(name, OB_CURVE, curve), curve
