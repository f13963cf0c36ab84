/* clib.h: CLIB's exports for C11 and C++ callers.
 *
 * Link with libCLIB (CMake: find_package(CLIB) and target_link_libraries(... CLIB::CLIB)).
 * Export names are UTF-8 identifiers, which GCC and Clang accept in C and C++ sources.
 *
 * Boundary forms:
 * - Blender data (Object, Mesh, MVert array, MPoly, Scene, Base, bContext, IDProperty, ID,
 *   ListBase, bNodeTree, bNode, bNodeSocket, bScreen, Curve) goes by address, declared here as
 *   void*; the parameter name says which structure. CLIB reads and writes it in place and
 *   never frees it. Addresses of Blender data that exports return are borrowed.
 * - f3, f4, f33, f44 (3, 4, 9, 16 floats; matrices row after row, rows 0-2 the axes, row 3 of
 *   an f44 the location), 2-float points and d3 (3 doubles) are the caller's arrays.
 * - clib_vector (the vector record), clib_m3, clib_m and clib_q go by value, except where a
 *   parameter is a clib_vector*: that vector goes by address and the export may rewrite it.
 * - Containers (Vi, Vf, Vv, Vo and vectors of them) go by address as clib_container*; they
 *   come back by value (clib_container) or as the address of a new record (Vo...).
 * - Narrow string records come back by value (text in the console code page, GBK by default)
 *   or are written through an address; wide string records go in by address.
 * - bool flags are read on their low byte.
 *
 * Ownership: everything an export hands to its caller comes from malloc and is the caller's;
 * no export frees it. Release it with free():
 * - the char* of c__... exports: free(text);
 * - a container returned by value or filled through an argument: free(first); for a vector of
 *   Vi first free(first) of each nested container, for a vector of clib_vertex_links each of
 *   its three containers;
 * - a Vo...: free(record->first), then free(record);
 * - a narrow or wide string record whose capacity is at or above its inline limit:
 *   free(heap_text).
 * A container or string that the caller passes to be filled must hold malloc'd storage or
 * none (all words zero); CLIB may grow it with realloc. Inputs are only read.
 *
 * Windows: link with CLIB.dll's import library (CLIB.dll.a; MinGW also links CLIB.dll itself);
 * the declarations below are imports. wchar_t is 2 bytes there (UTF-16). The malloc and free
 * above are those of the C runtime CLIB.dll imports, named by CLIB_C_RUNTIME ("msvcrt.dll"):
 * a MinGW-w64 program built for that runtime (the default) calls its own free(); a program on
 * another runtime (UCRT, MSVC) must release with the free exported by CLIB_C_RUNTIME, e.g.
 * GetProcAddress(GetModuleHandleA(CLIB_C_RUNTIME), "free"), never with its own.
 */
#ifndef CLIB_H
#define CLIB_H

#include <stddef.h>
#include <stdint.h>
#ifndef __cplusplus
#include <stdbool.h>
#endif

#ifdef _WIN32
#define CLIB_API __declspec(dllimport)
/* The C runtime whose free releases what CLIB.dll's exports hand over. */
#define CLIB_C_RUNTIME "msvcrt.dll"
#else
#define CLIB_API
#endif

#ifdef __cplusplus
#define CLIB_STATIC_ASSERT(condition, message) static_assert(condition, message)
extern "C" {
#else
#define CLIB_STATIC_ASSERT(condition, message) _Static_assert(condition, message)
#endif

/* ---- Records ---------------------------------------------------------------------------- */

/* The vector record, 48 bytes: x, y, z at 0, 4, 8; 12 unused bytes; three addresses at 24, 32,
 * 40 that CLIB sets to its own copy's x, y, z and that mean nothing to a receiver. */
typedef struct clib_vector {
  float x, y, z;
  unsigned char unused[12];
  float* px;
  float* py;
  float* pz;
} clib_vector;

/* 3x3 and 4x4 matrices by value, row after row; q is w, x, y, z. */
typedef struct clib_m3 {
  float v[3][3];
} clib_m3;

typedef struct clib_m {
  float v[4][4];
} clib_m;

typedef struct clib_q {
  float w, x, y, z;
} clib_q;

/* Every container (Vi, Vf, Vv, Vo, vectors of them, the weight map), 4 words: a bookkeeping
 * word (null), the first element, just past the last element, just past the reserved storage.
 * Elements are contiguous: int and float 4 bytes, clib_vector 48, object address 8, nested
 * container 32, clib_vertex_links 96, clib_weight_entry 8. */
typedef struct clib_container {
  void* bookkeeping;
  void* first;
  void* last;
  void* end;
} clib_container;

/* One vertex's links, the element of the output of ΔΔ收集连点点面LIB: the triangles with the
 * vertex as a corner, the other end of each edge at it, and its sorted wider ring (three Vi). */
typedef struct clib_vertex_links {
  clib_container faces;
  clib_container neighbours;
  clib_container ring;
} clib_vertex_links;

/* The weight map filled by ΔΔ计算最近距离几个权重LIB: a container of these entries in
 * ascending index order, each index at most once. Pass an empty record (all words zero) or
 * one CLIB filled before: new indices are inserted in order, known ones get the new weight.
 * Release it with free(first). */
typedef struct clib_weight_entry {
  int index;
  float weight;
} clib_weight_entry;

/* String records, 5 words: bookkeeping; the text inline while capacity < 16 bytes' worth of
 * units (15 narrow units, 16 / sizeof(wchar_t) - 1 wide), else heap_text; the length and the
 * capacity in units (terminator excluded). wchar_t is UTF-32 on Linux, UTF-16 on Windows. */
typedef struct clib_narrow_string {
  void* bookkeeping;
  union {
    char inline_text[16];
    char* heap_text;
  };
  size_t length;
  size_t capacity;
} clib_narrow_string;

typedef struct clib_wide_string {
  void* bookkeeping;
  union {
    wchar_t inline_text[16 / sizeof(wchar_t)];
    wchar_t* heap_text;
  };
  size_t length;
  size_t capacity;
} clib_wide_string;

/* The text of a string record. */
static inline const char* clib_narrow_text(const clib_narrow_string* s) {
  return s->capacity < 16 ? s->inline_text : s->heap_text;
}
static inline const wchar_t* clib_wide_text(const clib_wide_string* s) {
  return s->capacity < 16 / sizeof(wchar_t) ? s->inline_text : s->heap_text;
}

CLIB_STATIC_ASSERT(sizeof(clib_vector) == 48 && offsetof(clib_vector, px) == 24, "vector record");
CLIB_STATIC_ASSERT(sizeof(clib_m3) == 36 && sizeof(clib_m) == 64 && sizeof(clib_q) == 16,
                   "matrix and quaternion records");
CLIB_STATIC_ASSERT(sizeof(clib_container) == 32 && sizeof(clib_vertex_links) == 96 &&
                       sizeof(clib_weight_entry) == 8,
                   "container records");
#ifdef _WIN32
CLIB_STATIC_ASSERT(sizeof(wchar_t) == 2, "wide text is UTF-16 on Windows");
#endif
CLIB_STATIC_ASSERT(sizeof(clib_narrow_string) == 40 && offsetof(clib_narrow_string, length) == 24 &&
                       sizeof(clib_wide_string) == 40,
                   "string records");

#ifndef CLIB_RECORDS_ONLY

/* ---- Frame --------------------------------------------------------------------------------- */

/* Prints the path, asks the desktop to open it; above 32 is success. */
CLIB_API intptr_t OPEN_FLODER(const char* path);

/* ---- Value printers and object inspectors (console output) -------------------------------- */

CLIB_API void ΔΔ打印Matrix3X3LIB(const char* label, const float* f33);
CLIB_API void ΔΔ打印f33LIB(const char* label, const float* f33);
CLIB_API void ΔΔ打印f44LIB(const char* label, const float* f44);
CLIB_API void ΔΔ打印f3LIB(const char* label, const float* f3);
CLIB_API void ΔΔ打印d3LIB(const char* label, const double* d3);
CLIB_API void ΔΔ打印vLIB(const char* label, clib_vector v);
CLIB_API void ΔΔ打印qLIB(const char* label, clib_q quaternion);
CLIB_API void ΔΔ打印m3LIB(const char* label, clib_m3 matrix);
CLIB_API void ΔΔ打印mLIB(const char* label, clib_m matrix);
CLIB_API void ΔΔ打印VfLIB(const char* label, const clib_container* floats);
CLIB_API void ΔΔ打印ViLIB(const char* label, const clib_container* ints);
CLIB_API void ΔΔ打印VvLIB(const char* label, const clib_container* vectors);
CLIB_API void ΔΔ打印多边形(void* mesh_object);
CLIB_API void ΔΔ打印物f44(void* object);
CLIB_API void ΔΔ打印数组属性记录(void* object);
CLIB_API void ΔΔ打印SKco(void* object, int key);
CLIB_API void ΔΔ打印另物名(void* mesh_object);

/* ---- Vector and matrix math on the caller's arrays ---------------------------------------- */

CLIB_API void copy_f3_f3(const float* source, float* target);
CLIB_API void copy_f33_f33(const float* source, float* target);
CLIB_API void copy_f44_f44(const float* source, float* target);
CLIB_API void copy_f33_f44(const float* source, float* target);
CLIB_API void copy_f44_f33(const float* source, float* target);
CLIB_API void ΔΔ归零f3B(float* f3);
CLIB_API void ΔΔ归零f44(float* f44);
CLIB_API void f3一f3_f3(const float* a, const float* b, float* out);
CLIB_API void d3一d3_f3(const double* a, const double* b, float* out);
CLIB_API void f3十f3_f3(const float* a, const float* b, float* out);
CLIB_API void f3十f3Ξ2_f3(const float* a, const float* b, float* out);
CLIB_API void fΧf3_(float s, float* f3);
CLIB_API void f3Γf3_f3(const float* a, const float* b, float* out);
CLIB_API float f__f3乛f3(const float* a, const float* b);
CLIB_API float fΔΔ求两点对角线长(const float* a, const float* b);
CLIB_API float fΔΔ求两点UV长(const float* a, const float* b);
CLIB_API float fΔΔ四轴互相乘和f4一f4二(const float* a, const float* b);
CLIB_API void ΔΔ积各轴f一给f4二(float s, float* f4);
CLIB_API float normalize_q(float* f4);
CLIB_API void normalize_f33(float* f33);
CLIB_API void ΔΔ变f33一为f4二向(const float* f33, float* f4);
CLIB_API void ΔΔ变f44一为f4二向(const float* f44, float* f4);
CLIB_API void ΔΔ变f4_f33(const float* f4, float* f33);
CLIB_API void ΔΔ转f4_f33(const float* f4, float* f33);
CLIB_API void ΔΔ赋f3一缩予f33二(const float* scale, float* f33);
CLIB_API void ΔΔ变f3一位f4二向f3三缩为f44四(const float* location, const float* f4,
                                            const float* scale, float* f44);
/* 1 on success, 0 when the matrix is singular. */
CLIB_API int ΔΔ反转f44一为f44二(const float* f44, float* out);
CLIB_API void ΔΔ开方三轴互乘和f44一给f3二(const float* f44, float* out);
/* The vectors go by address; a missing axis is filled in place. */
CLIB_API clib_m3 m3Δ两v生成m3(clib_vector* a, clib_vector* b, clib_vector* c);
CLIB_API clib_m mΔ两v生成m(clib_vector* a, clib_vector* b, clib_vector* c, clib_vector* location,
                           const char* axis);
CLIB_API clib_m mΔ两f3生成m(const float* a, const float* b, const float* c, const float* location);
CLIB_API bool bΔΔ求圆心与半径坐标给f3四(const float* p1, const float* p2, const float* p3,
                                        float* out);
CLIB_API float fΔΔ知三点求对角弧(const float* p1, const float* p2, const float* p3);
CLIB_API float fΔΔ求加弧正真(const float* p, const float* centre, float angle, bool add);

/* ---- Text ------------------------------------------------------------------------------------ */

CLIB_API char* c__WCHAR_Utf8(const wchar_t* text);
CLIB_API char* c__wchar_char(const wchar_t* text);
CLIB_API char* c__unicode_UTF8(const clib_wide_string* text);
CLIB_API char* c__wstring_UTF8(const clib_wide_string* text);
/* out must hold inline text or malloc'd text. */
CLIB_API void wchar_string(const wchar_t* text, clib_narrow_string* out);
CLIB_API clib_narrow_string s__UTF8_unicode(const char* utf8);
CLIB_API clib_narrow_string s__UTF8S_unicode(const clib_narrow_string* utf8);
CLIB_API clib_narrow_string sΔ找分隔左右LIB(char* text, const char* separator, bool left);

/* ---- Custom properties --------------------------------------------------------------------- */

CLIB_API void* idpΔΔ找字(void* group, const char* name);
CLIB_API void* idpΔΔ找字wc(void* group, const wchar_t* name);
CLIB_API void* idpΔΔ找字wcDB(void* group, const wchar_t* name);
CLIB_API void* idpΔΔ找所有字(const char* label, void* group);
CLIB_API void ΔΔidp打字(void* group);
CLIB_API clib_container* VoΔΔ找属性里所有物(void* group, void* scene);
CLIB_API void* oΔΔ找物按字(void* scene, const char* name);
CLIB_API void ΔΔ创建字典属性(void* ignored, void* id);

/* ---- Node animation chains ------------------------------------------------------------------ */

CLIB_API void ΔΔUPDATE本链节点时刻(void* node_tree, void* node);
/* location and rotation: 2 ints each; [0] is set, [1] is added to. */
CLIB_API void ΔΔ计算链节点数与路径点数(void* node_tree, void* node, int* location, int* rotation);
CLIB_API void ΔΔ计算本链节点曲线loc(void* node, int location_count, int rotation_count,
                                    float* location_keys, float* location_curve,
                                    float* rotation_keys, float* rotation_curve);
/* keys and times are read; out is a Vv of at least the sample count. */
CLIB_API void ΔΔB3Line(int key_count, int sample_count, const clib_container* keys,
                       const clib_container* times, clib_container* out);
CLIB_API void ΔΔPSR插值(void* ignored, int location_segment, int rotation_segment, void* node,
                        void* object, int frame, int total, int start_frame, bool four, bool hold,
                        bool cache, float* start, float* end, int exponent, void* ignored_too,
                        const char* kind, float* result);
CLIB_API void ΔΔPSR插值3(void* object, int frame, int total, int start_frame, bool four,
                         float* location_start, float* location_end, float* rotation_start,
                         float* rotation_end, float* scale_start, float* scale_end, int exponent,
                         void* location_socket, void* rotation_socket, void* third_socket);
CLIB_API void ΔΔShapeKey插值(int count, int frame, int total, int start_frame, int exponent,
                             bool skip, const wchar_t* from, const wchar_t* to, void* object);
CLIB_API void ΔΔ节点渐变色(void* screen, void* node, float frame, float length, bool off,
                           unsigned char* once);

/* ---- Shape keys (key: -2 the reference key, -1 none, 0 upwards a block) ------------------ */

CLIB_API void* lbΔ返回KB的ListBaseLIB(void* object);
CLIB_API void* kbΔBLI_findlink(void* list, int index);
CLIB_API void* kbΔ返回指定KeyBlockLIB(void* object, int key);
CLIB_API float fΔΔ根据ξ返回SK位置(int vertex, int axis, void* object, int key);
CLIB_API void ΔΔ把记录的位置应用到SK(void* object, int vertex, float* f3, int key);
CLIB_API void ΔΔ把记录的位置应用到SK2(void* object, int key);
CLIB_API void ΔΔ根据点ξ返回网点coL(void* object, int key, float** f3_per_vertex);
CLIB_API void Δ根据SKξ返回网点coLIB(void* object, int key, float* f3_per_vertex);
CLIB_API void ΔΔ物记录点数(void* object);
CLIB_API void ΔΔ删除记录点数(void* object);
CLIB_API bool bΔΔ网格点是否改变(void* object);
CLIB_API void* oΔΔ返回记录另一物体指针(void* object);
CLIB_API void ΔΔ物体笔刷应用到SK(void* brush_object, int key, float radius, void* mesh_object);

/* ---- Mesh geometry: a polygon is (Mesh, its MVert array, the MPoly) ---------------------- */

/* result: an empty vector of Vi (or one CLIB filled), one Vi per query. */
CLIB_API void ΔΔ寻找最近距离几个元素LIB(const int* k, const float* window, bool transform,
                                        const float* query_f44, const float* candidate_f44,
                                        const clib_container* queries,
                                        const clib_container* candidates, clib_container* result);
CLIB_API int iΔΔ这点寻找最近距离ξLIB(const clib_vector* query, const clib_container* candidates,
                                     const float* window, int unused);
CLIB_API int iΔΔ这点寻找最近距离几个LIB(const int* k, const float* window, const clib_vector* query,
                                        bool transform, const float* candidate_f44,
                                        const clib_container* candidates,
                                        const clib_container* excluded, clib_container* distances,
                                        clib_container* indices);
/* weights: a container of clib_weight_entry (see above). */
CLIB_API void ΔΔ计算最近距离几个权重LIB(const clib_container* distances,
                                        const clib_container* indices, clib_container* weights);
CLIB_API bool bΔΔ是在多边形内LIB(const clib_vector* point, const clib_container* polygon,
                                 float tolerance, bool exact);
CLIB_API void Δ求面法线LIB(void* mesh, void* vertices, void* polygon, float* out);
CLIB_API clib_vector vΔ求面法线LIB(const clib_container* points);
CLIB_API clib_vector vΔ求面位LIB(void* mesh, void* vertices, void* polygon);
CLIB_API clib_vector vΔΔ求面x方向(void* mesh, void* vertices, void* polygon);
/* out: a vector of clib_vertex_links; call iΔ收集三角面点ξLIB for the object first. */
CLIB_API void ΔΔ收集连点点面LIB(void* mesh_object, clib_container* out);
/* out: a vector of Vi, one per polygon. */
CLIB_API void Δ收集面点ξLIB(void* mesh_object, clib_container* out);
CLIB_API int iΔ收集三角面点ξLIB(void* mesh_object);
/* Copies of the triangle list (a vector of Vi) and of the face-position list (a Vv). */
CLIB_API clib_container VΔΔ得V三角面序Vi面点ξtempLIBGLIB(void);
CLIB_API clib_container VΔΔ得V三角面序v面位tempLIBGLIB(void);
CLIB_API clib_vector vΔ寻找不平行Г(void* mesh, void* vertices, void* polygon, float* points,
                                   int* unused, int end, int start);
CLIB_API void RepairFrontBackLinesCrossF(void* mesh_object, int index, int count, float* points,
                                         int* faces, bool adjust, float* previous_direction,
                                         float* current_direction);
CLIB_API void GetShortestFacesF(void* mesh_object, float unused, float unused_too, float* points,
                                int count, float window, int* faces);
CLIB_API int iΔΔBKE_mesh_mselect_active_get(void* mesh, int type);
CLIB_API void ΔΔrna_MeshPoly_vertices_get(void* mesh_object, int* out);
CLIB_API int iΔΔrna_MeshPolygon_index_get(void* mesh_object);
CLIB_API int iΔ返回网点数LIB(void* mesh_object);

/* ---- Parent-child registry ------------------------------------------------------------------ */

CLIB_API void ΔΔ场景建立父子LIB(void* context);
CLIB_API void ΔΔ场景添加单个o子到父GGLIB(void* scene, void* child);
CLIB_API void ΔΔ清空父子层级GGLIB(void);
CLIB_API void ΔΔ再建父子嵌套关系(void);
CLIB_API void ΔΔ删除这个物从父子层级GG(void* object);
CLIB_API clib_container* VoΔΔ找子级(void* scene, void* parent);
CLIB_API void outline_delete_hierarchy(void* ignored, void* scene, void* base);

/* ---- Face frames and strands ---------------------------------------------------------------- */

/* centres and normals: 3 floats per face (polygon, or fan triangle when triangles is set). */
CLIB_API void ΔΔΔ收集面位法(void* mesh_object, bool triangles, bool world_space, int key,
                            float* centres, float* normals);
CLIB_API float fΔΔ收集面边长毛点序毛长(void* mesh_object, int polygon_count, int unused, int key,
                                       bool with_centres, float* lengths, float* centres);
CLIB_API void ΔΔtest_squawa(void* curve);
CLIB_API bool bΔΔ收集面法Γ样条矩阵(void* unused, void* base_object, void* template_object,
                                   float scale, void* curve_object, float unused_too,
                                   float ignored_window, int key, float* vertices, int* polygons,
                                   float* directions, float* normals);

#endif /* CLIB_RECORDS_ONLY */

#ifdef __cplusplus
}
#endif

#endif /* CLIB_H */
