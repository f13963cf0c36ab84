/* A C program against include/clib.h: calls exports of every family through the header's
 * declarations and records, and releases what it receives with free(). Also compiled as C++. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <wchar.h>

#include "clib.h"

/* Counts failed checks over a run of small calls into the library, grouped in functions that main
   runs once. A failed check prints its place and text and the run goes on; main turns the count
   into the exit status. Containers built over local arrays only lend their memory to the callee,
   while containers and texts that the library fills are freed here. */
static int failures;

#define CHECK(condition)                                                   \
  do {                                                                     \
    if (!(condition)) {                                                    \
      fprintf(stderr, "%s:%d: failed: %s\n", __FILE__, __LINE__, #condition); \
      ++failures;                                                          \
    }                                                                      \
  } while (0)

/* Equal last and end describe a full container with no spare room. The record borrows first, so it
   must not outlive the array or be freed. */
static clib_container over(void* first, size_t bytes) {
  clib_container record;
  record.bookkeeping = NULL;
  record.first = first;
  record.last = record.end = (char*)first + bytes;
  return record;
}

/* Null pointers mean no storage yet; what the callee then puts in first belongs to the caller. */
static clib_container empty(void) {
  clib_container record;
  memset(&record, 0, sizeof record);
  return record;
}

static clib_vector vector(float x, float y, float z) {
  clib_vector v;
  memset(&v, 0, sizeof v);
  v.x = x, v.y = y, v.z = z;
  return v;
}

static void math(void) {
  float a[3] = {1, 2, 3}, b[3] = {4, 5, 6}, out[3] = {0, 0, 0};
  f3十f3_f3(a, b, out);
  CHECK(out[0] == 5 && out[1] == 7 && out[2] == 9);
  CHECK(f__f3乛f3(a, a) == 0);

  /* The first axis is the cross product y × z = (0, 2, 0) × (0, 0, 3) = (6, 0, 0), which
     overwrites the zero vector passed as x. */
  clib_vector x = vector(0, 0, 0), y = vector(0, 2, 0), z = vector(0, 0, 3);
  clib_m3 axes = m3Δ两v生成m3(&x, &y, &z); /* by value; x is filled in place */
  CHECK(axes.v[0][0] == 6 && axes.v[1][1] == 2 && axes.v[2][2] == 3 && x.x == 6);

  float r0[3] = {1, 2, 0}, r1[3] = {0, 3, 0}, r2[3] = {0, 0, 4}, location[3] = {7, 8, 9};
  clib_m frame = mΔ两f3生成m(r0, r1, r2, location);
  CHECK(frame.v[0][1] == 2 && frame.v[3][0] == 7 && frame.v[3][2] == 9 && frame.v[3][3] == 1);

  float inverse[16];
  /* The scales are powers of two, so the inverse is exact and == can be used: 1/2 = 0.5, and the
     last row's x becomes -1 × 0.5 = -0.5. */
  float scaled[16] = {2, 0, 0, 0, 0, 4, 0, 0, 0, 0, 8, 0, 1, 1, 1, 1};
  CHECK(ΔΔ反转f44一为f44二(scaled, inverse) == 1 && inverse[0] == 0.5f && inverse[12] == -0.5f);
}

static void printers(void) {
  float f3[3] = {1.5f, -2, 3};
  clib_q q = {1, 2, 3, 4};
  ΔΔ打印f3LIB("c", f3);
  ΔΔ打印vLIB("c", vector(1, 2, 3));
  ΔΔ打印qLIB("c", q);
}

static void text(void) {
  char* utf8 = c__WCHAR_Utf8(L"ip\u5c5e\u6027");
  CHECK(utf8 != NULL && strcmp(utf8, "ip\xe5\xb1\x9e\xe6\x80\xa7") == 0);
  free(utf8);

  char source[] = "ab_cd";
  clib_narrow_string right = sΔ找分隔左右LIB(source, "_", false);
  CHECK(right.length == 2 && strcmp(clib_narrow_text(&right), "cd") == 0);
  /* From a capacity of 16 on, the text lies in a heap block that the caller owns; below that there
     is nothing to free. The 32-character name further down takes the heap branch. */
  if (right.capacity >= 16) free(right.heap_text);

  clib_narrow_string converted = s__UTF8_unicode("a fairly long name of a property");
  CHECK(converted.length == 32 && converted.capacity >= 16);
  CHECK(strcmp(clib_narrow_text(&converted), "a fairly long name of a property") == 0);
  if (converted.capacity >= 16) free(converted.heap_text);
}

static void mesh(void) {
  clib_vector corners[3] = {vector(0, 0, 0), vector(1, 0, 0), vector(0, 1, 0)};
  clib_container points = over(corners, sizeof corners);
  clib_vector normal = vΔ求面法线LIB(&points);
  CHECK(normal.x == 0 && normal.y == 0 && normal.z == 1);

  clib_vector inside = vector(0.2f, 0.2f, 0);
  CHECK(bΔΔ是在多边形内LIB(&inside, &points, 0.001f, false));

  /* Distance 1 belongs to index 7 and distance 3 to index 2. The nearer one weighs more: 1 - 1/4 =
     0.75 against 1 - 3/4 = 0.25. */
  float distances[2] = {1, 3};
  int indices[2] = {7, 2};
  clib_container d = over(distances, sizeof distances), i = over(indices, sizeof indices);
  clib_container weights = empty();
  ΔΔ计算最近距离几个权重LIB(&d, &i, &weights);
  const clib_weight_entry* entry = (const clib_weight_entry*)weights.first;
  CHECK((char*)weights.last - (char*)weights.first == 2 * sizeof(clib_weight_entry));
  CHECK(entry[0].index == 2 && entry[0].weight == 0.25f && entry[1].index == 7 && entry[1].weight == 0.75f);
  free(weights.first);

  clib_container triangles = VΔΔ得V三角面序v面位tempLIBGLIB();
  CHECK(triangles.first == triangles.last);
  free(triangles.first);
}

static void properties_and_registry(void) {
  CHECK(idpΔΔ找字(NULL, "ip") == NULL); /* prints its message */
  ΔΔ清空父子层级GGLIB();
}

static void shape_keys(void) {
  /* Each row is a link whose first pointer leads to the next; list holds the first and last. Index
     2 is the final link, so index 3 runs off the chain and gives NULL. */
  void* links[3][2] = {{NULL, NULL}, {NULL, NULL}, {NULL, NULL}};
  links[0][0] = links[1], links[1][0] = links[2];
  void* list[2] = {links[0], links[2]};
  CHECK(kbΔBLI_findlink(list, 2) == (void*)links[2]);
  CHECK(kbΔBLI_findlink(list, 3) == NULL);
  CHECK(kbΔ返回指定KeyBlockLIB(NULL, 0) == NULL);
}

static void paths(void) {
  clib_vector keys[2] = {vector(0, 0, 0), vector(10, 0, 0)};
  int times[1] = {5};
  clib_vector samples[6];
  /* The -7 marks slots not yet written: samples[5] must keep it, so the call may fill five of the
     six at most. */
  for (int k = 0; k < 6; ++k) samples[k] = vector(-7, -7, -7);
  clib_container k = over(keys, sizeof keys), t = over(times, sizeof times), out = over(samples, sizeof samples);
  ΔΔB3Line(2, 5, &k, &t, &out);
  CHECK(samples[0].x == 0 && samples[1].x > 1.51f && samples[1].x < 1.53f && samples[5].x == -7);
}

static void frame(void) {
  CHECK(OPEN_FLODER("/no/such/folder") <= 32);
}

int main(void) {
  math();
  printers();
  text();
  mesh();
  properties_and_registry();
  shape_keys();
  paths();
  frame();
  if (failures) fprintf(stderr, "%d checks failed\n", failures);
  /* The count itself is not returned, since an exit status keeps only eight bits and 256 failures
     would read as 0. */
  return failures != 0;
}
