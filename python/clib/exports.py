"""The one table of CLIB's exports: every export's result kind and argument kinds.

The prototypes of clib.load() and the ABI tests are both made from EXPORTS; nothing else
declares a signature.

Argument kinds:
  int     32-bit signed int            float   32-bit float        bool    one byte, 0 or 1
  text    const char*: UTF-8 names, labels, paths (bytes, or str sent as UTF-8)
  wtext   const wchar_t*: a str
  fN      float*: an f3, f4, f33, f44, a 2-float point, any float array (caller's storage)
  fN*     an array of addresses of f3  d3      double* (3 doubles)
  int*    int*: an int array or one int in and out                 byte*   one byte flag
  v       卍Vector by value             v&      卍Vector by address (the export may rewrite it)
  q, m3, m                             the records by value
  V&      a container record by address (Vi, Vf, Vv, a vector of Vi, of VertexLink, the
          weight map): inputs are only read, outputs are filled with malloc'd storage; the
          one exception is ΔΔB3Line's out, which the caller sizes (Vv.of([(0, 0, 0)] * n))
          and CLIB only writes into, never grows: do not release it
  s&, ws& a narrow or wide string record by address
  addr    an address: Blender data (an int such as ID.as_pointer(), or anything with
          as_pointer()), an ignored pointer, `this` of the marker operators

Result kinds:
  None    nothing                      bool, int, float   as the argument kinds
  char*   a new malloc'd text buffer (OwnedText): release it
  addr    a borrowed address (int or None) into Blender's data
  handle  the pointer-sized result of OPEN_FLODER (above 32 means success)
  v, m3, m   the records by value
  s       a NarrowString by value whose text may be on the heap: release it
  Vv, VVi a container by value (a Vv, a vector of Vi) with malloc'd storage: release it
  Vo      the address of a new malloc'd vector of object addresses: release it
"""
import ctypes

from . import records

__all__ = ["EXPORTS", "MARKERS", "ORDER", "ARGUMENT_TYPES", "RESULT_TYPES", "Address", "Text", "OwnedText", "prototype",
           "symbol_of"]

P = ctypes.POINTER


class Address(ctypes.c_void_p):
    """An address argument: an int, None, a ctypes object (its address) or anything with
    as_pointer() (Blender's ID, Object, bpy structs)."""

    @classmethod
    def from_param(cls, value):
        if hasattr(value, "as_pointer"):
            value = value.as_pointer()
        elif isinstance(value, (ctypes.Structure, ctypes.Union, ctypes.Array)):
            value = ctypes.addressof(value)
        if value is None or isinstance(value, int):
            return ctypes.c_void_p(value)
        return ctypes.c_void_p.from_param(value)  # a ctypes pointer or byref()


class Text(ctypes.c_char_p):
    """A const char* argument: bytes as they are, str encoded as UTF-8 (Blender's names), None
    as null."""

    @classmethod
    def from_param(cls, value):
        if isinstance(value, str):
            value = value.encode("utf-8")
        return ctypes.c_char_p.from_param(value)  # bytes, None, a char buffer


class OwnedText(ctypes.c_char_p):
    """A char* result that the caller owns (malloc'd): .value is its bytes; release it."""

    def text(self, encoding="utf-8"):
        return self.value.decode(encoding) if self.value is not None else None


ARGUMENT_TYPES = {
    "int": ctypes.c_int,
    "float": ctypes.c_float,
    "bool": ctypes.c_bool,
    "text": Text,
    "wtext": ctypes.c_wchar_p,
    "fN": P(ctypes.c_float),
    "fN*": P(P(ctypes.c_float)),
    "d3": P(ctypes.c_double),
    "int*": P(ctypes.c_int),
    "byte*": P(ctypes.c_ubyte),
    "v&": P(records.Vector),
    "v": records.Vector,
    "q": records.Q,
    "m3": records.M3,
    "m": records.M,
    "V&": P(records.Container),
    "s&": P(records.NarrowString),
    "ws&": P(records.WideString),
    "addr": Address,
}

RESULT_TYPES = {
    None: None,
    "bool": ctypes.c_bool,
    "int": ctypes.c_int,
    "float": ctypes.c_float,
    "char*": OwnedText,
    "addr": ctypes.c_void_p,
    "handle": ctypes.c_ssize_t,
    "v": records.Vector,
    "m3": records.M3,
    "m": records.M,
    "s": records.NarrowString,
    "Vv": records.Vv,
    "VVi": records.ViList,
    "Vo": P(records.Vo),
}

# The five marker operators: their symbols under the compiler's decoration, and how they read.
MARKERS = {
    "_ZN11卐ARMATUREaSERKS_": "卐ARMATURE::operator=",
    "_ZN10卐CONTEXTaSERKS_": "卐CONTEXT::operator=",
    "_ZN7卐MATHaSERKS_": "卐MATH::operator=",
    "_ZN9卐OBJECTaSERKS_": "卐OBJECT::operator=",
    "_ZN11卐PROPERTYaSERKS_": "卐PROPERTY::operator=",
}

# (symbol, result kind, argument kinds) in the order of the export list.
_TABLE = (
    # Frame: opening a path, the marker operators (this, other) -> this.
    ("OPEN_FLODER", "handle", "text"),
    ("_ZN11卐ARMATUREaSERKS_", "addr", "addr addr"),
    ("_ZN10卐CONTEXTaSERKS_", "addr", "addr addr"),
    ("_ZN7卐MATHaSERKS_", "addr", "addr addr"),
    ("_ZN9卐OBJECTaSERKS_", "addr", "addr addr"),
    ("_ZN11卐PROPERTYaSERKS_", "addr", "addr addr"),
    # Value printers (a label first) and object inspectors.
    ("ΔΔ打印Matrix3X3LIB", None, "text fN"),
    ("ΔΔ打印f33LIB", None, "text fN"),
    ("ΔΔ打印f44LIB", None, "text fN"),
    ("ΔΔ打印f3LIB", None, "text fN"),
    ("ΔΔ打印d3LIB", None, "text d3"),
    ("ΔΔ打印vLIB", None, "text v"),
    ("ΔΔ打印qLIB", None, "text q"),
    ("ΔΔ打印m3LIB", None, "text m3"),
    ("ΔΔ打印mLIB", None, "text m"),
    ("ΔΔ打印VfLIB", None, "text V&"),
    ("ΔΔ打印ViLIB", None, "text V&"),
    ("ΔΔ打印VvLIB", None, "text V&"),
    ("ΔΔ打印多边形", None, "addr"),
    ("ΔΔ打印物f44", None, "addr"),
    ("ΔΔ打印数组属性记录", None, "addr"),
    ("ΔΔ打印SKco", None, "addr int"),
    ("ΔΔ打印另物名", None, "addr"),
    # Vector and matrix math on caller arrays; m3 and m results by value.
    ("copy_f3_f3", None, "fN fN"),
    ("copy_f33_f33", None, "fN fN"),
    ("copy_f44_f44", None, "fN fN"),
    ("copy_f33_f44", None, "fN fN"),
    ("copy_f44_f33", None, "fN fN"),
    ("ΔΔ归零f3B", None, "fN"),
    ("ΔΔ归零f44", None, "fN"),
    ("f3一f3_f3", None, "fN fN fN"),
    ("d3一d3_f3", None, "d3 d3 fN"),
    ("f3十f3_f3", None, "fN fN fN"),
    ("f3十f3Ξ2_f3", None, "fN fN fN"),
    ("fΧf3_", None, "float fN"),
    ("f3Γf3_f3", None, "fN fN fN"),
    ("f__f3乛f3", "float", "fN fN"),
    ("fΔΔ求两点对角线长", "float", "fN fN"),
    ("fΔΔ求两点UV长", "float", "fN fN"),
    ("fΔΔ四轴互相乘和f4一f4二", "float", "fN fN"),
    ("ΔΔ积各轴f一给f4二", None, "float fN"),
    ("normalize_q", "float", "fN"),
    ("normalize_f33", None, "fN"),
    ("ΔΔ变f33一为f4二向", None, "fN fN"),
    ("ΔΔ变f44一为f4二向", None, "fN fN"),
    ("ΔΔ变f4_f33", None, "fN fN"),
    ("ΔΔ转f4_f33", None, "fN fN"),
    ("ΔΔ赋f3一缩予f33二", None, "fN fN"),
    ("ΔΔ变f3一位f4二向f3三缩为f44四", None, "fN fN fN fN"),
    ("ΔΔ反转f44一为f44二", "int", "fN fN"),
    ("ΔΔ开方三轴互乘和f44一给f3二", None, "fN fN"),
    ("m3Δ两v生成m3", "m3", "v& v& v&"),
    ("mΔ两v生成m", "m", "v& v& v& v& text"),
    ("mΔ两f3生成m", "m", "fN fN fN fN"),
    ("bΔΔ求圆心与半径坐标给f3四", "bool", "fN fN fN fN"),
    ("fΔΔ知三点求对角弧", "float", "fN fN fN"),
    ("fΔΔ求加弧正真", "float", "fN fN float bool"),
    # Text: new buffers, string records by value or by address.
    ("c__WCHAR_Utf8", "char*", "wtext"),
    ("c__wchar_char", "char*", "wtext"),
    ("c__unicode_UTF8", "char*", "ws&"),
    ("c__wstring_UTF8", "char*", "ws&"),
    ("wchar_string", None, "wtext s&"),
    ("s__UTF8_unicode", "s", "text"),
    ("s__UTF8S_unicode", "s", "s&"),
    ("sΔ找分隔左右LIB", "s", "text text bool"),
    # Custom properties.
    ("idpΔΔ找字", "addr", "addr text"),
    ("idpΔΔ找字wc", "addr", "addr wtext"),
    ("idpΔΔ找字wcDB", "addr", "addr wtext"),
    ("idpΔΔ找所有字", "addr", "text addr"),
    ("ΔΔidp打字", None, "addr"),
    ("VoΔΔ找属性里所有物", "Vo", "addr addr"),
    ("oΔΔ找物按字", "addr", "addr text"),
    ("ΔΔ创建字典属性", None, "addr addr"),
    # Node animation chains.
    ("ΔΔUPDATE本链节点时刻", None, "addr addr"),
    ("ΔΔ计算链节点数与路径点数", None, "addr addr int* int*"),
    ("ΔΔ计算本链节点曲线loc", None, "addr int int fN fN fN fN"),
    ("ΔΔB3Line", None, "int int V& V& V&"),
    ("ΔΔPSR插值", None, "addr int int addr addr int int int bool bool bool fN fN int addr text fN"),
    ("ΔΔPSR插值3", None, "addr int int int bool fN fN fN fN fN fN int addr addr addr"),
    ("ΔΔShapeKey插值", None, "int int int int int bool wtext wtext addr"),
    ("ΔΔ节点渐变色", None, "addr addr float float bool byte*"),
    # Shape keys.
    ("lbΔ返回KB的ListBaseLIB", "addr", "addr"),
    ("kbΔBLI_findlink", "addr", "addr int"),
    ("kbΔ返回指定KeyBlockLIB", "addr", "addr int"),
    ("fΔΔ根据ξ返回SK位置", "float", "int int addr int"),
    ("ΔΔ把记录的位置应用到SK", None, "addr int fN int"),
    ("ΔΔ把记录的位置应用到SK2", None, "addr int"),
    ("ΔΔ根据点ξ返回网点coL", None, "addr int fN*"),
    ("Δ根据SKξ返回网点coLIB", None, "addr int fN"),
    ("ΔΔ物记录点数", None, "addr"),
    ("ΔΔ删除记录点数", None, "addr"),
    ("bΔΔ网格点是否改变", "bool", "addr"),
    ("oΔΔ返回记录另一物体指针", "addr", "addr"),
    ("ΔΔ物体笔刷应用到SK", None, "addr int float addr"),
    # Mesh geometry; polygons as (Mesh, vertex array, MPoly) addresses.
    ("ΔΔ寻找最近距离几个元素LIB", None, "int* fN bool fN fN V& V& V&"),
    ("iΔΔ这点寻找最近距离ξLIB", "int", "v& V& fN int"),
    ("iΔΔ这点寻找最近距离几个LIB", "int", "int* fN v& bool fN V& V& V& V&"),
    ("ΔΔ计算最近距离几个权重LIB", None, "V& V& V&"),
    ("bΔΔ是在多边形内LIB", "bool", "v& V& float bool"),
    ("Δ求面法线LIB", None, "addr addr addr fN"),
    ("vΔ求面法线LIB", "v", "V&"),
    ("vΔ求面位LIB", "v", "addr addr addr"),
    ("vΔΔ求面x方向", "v", "addr addr addr"),
    ("ΔΔ收集连点点面LIB", None, "addr V&"),
    ("Δ收集面点ξLIB", None, "addr V&"),
    ("iΔ收集三角面点ξLIB", "int", "addr"),
    ("VΔΔ得V三角面序Vi面点ξtempLIBGLIB", "VVi", ""),
    ("VΔΔ得V三角面序v面位tempLIBGLIB", "Vv", ""),
    ("vΔ寻找不平行Г", "v", "addr addr addr fN int* int int"),
    ("RepairFrontBackLinesCrossF", None, "addr int int fN int* bool fN fN"),
    ("GetShortestFacesF", None, "addr float float fN int float int*"),
    ("iΔΔBKE_mesh_mselect_active_get", "int", "addr int"),
    ("ΔΔrna_MeshPoly_vertices_get", None, "addr int*"),
    ("iΔΔrna_MeshPolygon_index_get", "int", "addr"),
    ("iΔ返回网点数LIB", "int", "addr"),
    # Parent-child registry.
    ("ΔΔ场景建立父子LIB", None, "addr"),
    ("ΔΔ场景添加单个o子到父GGLIB", None, "addr addr"),
    ("ΔΔ清空父子层级GGLIB", None, ""),
    ("ΔΔ再建父子嵌套关系", None, ""),
    ("ΔΔ删除这个物从父子层级GG", None, "addr"),
    ("VoΔΔ找子级", "Vo", "addr addr"),
    ("outline_delete_hierarchy", None, "addr addr addr"),
    # Face frames and strands.
    ("ΔΔΔ收集面位法", None, "addr bool bool int fN fN"),
    ("fΔΔ收集面边长毛点序毛长", "float", "addr int int int bool fN fN"),
    ("ΔΔtest_squawa", None, "addr"),
    ("bΔΔ收集面法Γ样条矩阵", "bool", "addr addr addr float addr float float int fN int* fN fN"),
)

# symbol -> (result kind, [argument kinds])
EXPORTS = dict((symbol, (result, kinds.split())) for symbol, result, kinds in _TABLE)
ORDER = tuple(symbol for symbol, _, _ in _TABLE)
assert len(EXPORTS) == len(_TABLE) == 126


def symbol_of(name):
    """The symbol of an export given by its name or its symbol ("卐MATH::operator=" or
    "_ZN7卐MATHaSERKS_")."""
    for symbol, readable in MARKERS.items():
        if name in (readable, readable + "(%s const&)" % readable.split("::")[0]):
            return symbol
    return name


def prototype(name):
    """(result type, [argument types]) of an export, as ctypes types."""
    result, kinds = EXPORTS[symbol_of(name)]
    return RESULT_TYPES[result], [ARGUMENT_TYPES[kind] for kind in kinds]
