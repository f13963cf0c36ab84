// CLIB's own views of the Blender 2.79 (64-bit) structures it reads and writes in place.
// Every field CLIB touches sits at its exact byte offset; the bytes between are padding, and
// each structure has its full size, so that arrays of them step like Blender's own.
// tests/frame/layout_test.cpp checks these offsets against the struct catalogue of real files;
// every field added here goes into its table too.
#pragma once

#include <cstddef>

extern "C" {
// Declared ahead because the structures point at one another: ID needs IDProperty, Mesh needs Key
// and bNodeLink needs bNode before their bodies appear.
struct Link;
struct ListBase;
struct ID;
struct IDPropertyData;
struct IDProperty;
struct Object;
struct MVert;
struct MEdge;
struct MPoly;
struct MLoop;
struct MSelect;
struct Mesh;
struct KeyBlock;
struct Key;
struct BPoint;
// Stays an incomplete type in this header, so a BezTriple pointer can be copied or compared with
// null but not dereferenced or stepped.
struct BezTriple;
struct Nurb;
struct Curve;
struct Base;
struct Scene;
struct bNodeSocketValueInt;
struct bNodeSocketValueVector;
struct bNodeSocket;
struct bNodeLink;
struct bNode;
struct bNodeTree;
struct rcti;
struct bScreen;
struct ScrArea;
struct ARegion;

// The common head of list elements. A structure that starts with next and prev, such as KeyBlock,
// Nurb or bNode, can be walked through this view without knowing its type.
struct Link {
  Link* next;
  Link* prev;
};

// The pointers are untyped, so the owner decides what the elements are: Scene::base holds Base,
// Key::block holds KeyBlock, Curve::nurb holds Nurb. An empty list has null in both; code that
// adds or removes an end element must keep both right.
struct ListBase {
  void* first;
  void* last;
};

// Sits at offset 0 of Object, Mesh, Key, Curve, Scene, bNodeTree and bScreen, so a pointer to one
// of those is also a pointer to its ID. Growing it by a byte would shift every field after it in
// all of them.
struct ID {
  void* next;
  void* prev;
  char pad0_[16];
  // Two letters of type code, then up to 63 bytes of name and the terminator. The 66 bytes end at
  // 98, exactly where flag begins, so a write that is too long lands in flag.
  char name[66];
  short flag;
  char pad1_[12];
  IDProperty* properties;
};

// IDProperty::type decides which member is meaningful: pointer for strings and arrays, group for a
// nested group, val for an integer. A double takes the eight bytes of val and val2 together and
// must be read as a whole.
struct IDPropertyData {
  void* pointer;
  ListBase group;
  int val;
  int val2;
};

struct IDProperty {
  IDProperty* next;
  IDProperty* prev;
  char type;
  char subtype;
  short flag;
  char name[64];
  int saved;
  IDPropertyData data;
  // For an array, len is the number of elements in use and totallen the number allocated, so loops
  // must stop at len.
  int len;
  int totallen;
};

// Each padding length is the next offset minus the end of the previous field: type ends at 138 and
// parent starts at 216, hence 78 bytes. To map a new field, split the padding around it and leave
// the total unchanged.
struct Object {
  ID id;
  char pad0_[16];
  short type;
  char pad1_[78];
  // Null for an object without a parent, which is where a walk up the hierarchy ends.
  Object* parent;
  char pad2_[72];
  // Untyped because it depends on type: a Mesh for kObjectMesh, a Curve for kObjectCurve. Check
  // type before casting.
  void* data;
  char pad3_[160];
  float loc[3];
  char pad4_[24];
  float size[3];
  char pad5_[24];
  // Euler angles in radians. The quaternion is stored separately in quat, and Blender uses one or
  // the other according to the object's rotation mode, so writing one does not change the other.
  float rot[3];
  char pad6_[12];
  float quat[4];
  char pad7_[48];
  // The object's world matrix, with the translation in obmat[3][0] to obmat[3][2]. It is a
  // computed result: changing loc, rot or size does not alter it until Blender evaluates the
  // object again.
  float obmat[4][4];
  float parentinv[4][4];
  char pad8_[64];
  // A stored inverse, which does not follow changes to obmat by itself.
  float imat[4][4];
  char pad9_[68];
  short flag;
  char pad10_[490];
};

struct MVert {
  float co[3];
  // The normal as shorts, with 32767 standing for 1.0: straight up is (0, 0, 32767). Divide by
  // 32767 to get a unit vector back.
  short no[3];
  char flag;
  char bweight;
};

struct MEdge {
  int v1;
  int v2;
  // Crease and bevel weight are stored as 0 to 255 in a plain char, which is signed on x86;
  // convert to unsigned char before scaling, or 255 reads as -1.
  char crease;
  char bweight;
  short flag;
};

// A polygon owns a run of Mesh::mloop: loopstart 8 with totloop 4 means loops 8, 9, 10 and 11.
struct MPoly {
  int loopstart;
  int totloop;
  short mat_nr;
  char flag;
  char pad;
};

// One corner of a polygon: a vertex index and the index of the edge that leads to the next corner.
// The last corner's edge leads back to the first.
struct MLoop {
  int v;
  int e;
};

struct MSelect {
  int index;
  int type;
};

// Each array has its own count: mvert with totvert, medge with totedge, mpoly with totpoly, mloop
// with totloop, mselect with totselect. The arrays carry no length themselves, so a pointer and
// its count have to change together.
struct Mesh {
  ID id;
  char pad0_[24];
  Key* key;
  char pad1_[8];
  MSelect* mselect;
  MPoly* mpoly;
  char pad2_[8];
  MLoop* mloop;
  char pad3_[40];
  MVert* mvert;
  MEdge* medge;
  char pad4_[1072];
  int totvert;
  int totedge;
  // Counts the older tessellated faces, not the polygons; use totpoly with mpoly.
  int totface;
  int totselect;
  int totpoly;
  int totloop;
  int act_face;
  char pad5_[68];
};

// One shape: data points to totelem elements laid end to end, each Key::elemsize bytes. A mesh
// stores three floats per vertex, so 64 vertices take 64 * 12 = 768 bytes.
struct KeyBlock {
  KeyBlock* next;
  KeyBlock* prev;
  float pos;
  float curval;
  short type;
  char pad0_[2];
  // Index, within the Key's list, of the block this one is measured against; reordering the list
  // changes what it refers to.
  short relative;
  short flag;
  int totelem;
  int uid;
  void* data;
  char name[64];
  char vgroup[64];
  float slidermin;
  float slidermax;
};

// The shape keys of one mesh or curve. refkey points to an element that is also in block, so
// removing that element from the list leaves refkey to be updated; from leads back to the owning
// data.
struct Key {
  ID id;
  char pad0_[8];
  KeyBlock* refkey;
  char pad1_[32];
  int elemsize;
  char pad2_[4];
  ListBase block;
  char pad3_[8];
  ID* from;
  int totkey;
  char pad4_[2];
  char type;
  char pad5_[9];
};

// A control point of a poly or NURBS curve. vec holds x, y, z and a fourth component, the NURBS
// weight; the separate weight field is the soft body one.
struct BPoint {
  float vec[4];
  float alfa;
  float weight;
  short f1;
  short hide;
  float radius;
  char pad0_[4];
};

// One spline. type tells which point array is in use: bezt for Bezier, with pntsu points,
// otherwise bp, with pntsu * pntsv points. The array not in use is normally null, so test before
// reading.
struct Nurb {
  Nurb* next;
  Nurb* prev;
  short type;
  short mat_nr;
  short hide;
  short flag;
  int pntsu;
  int pntsv;
  char pad0_[4];
  short resolu;
  short resolv;
  short orderu;
  short orderv;
  short flagu;
  short flagv;
  float* knotsu;
  float* knotsv;
  BPoint* bp;
  BezTriple* bezt;
  char pad1_[8];
};

struct Curve {
  ID id;
  char pad0_[16];
  ListBase nurb;
  char pad1_[40];
  Key* key;
  char pad2_[44];
  short type;
  char pad3_[38];
  short resolu;
  short resolv;
  char pad4_[240];
};

// Puts an object into a scene. The scene's list links Bases rather than Objects, so an object is
// reached through the object field, and its own id.next belongs to a different list.
struct Base {
  Base* next;
  Base* prev;
  int lay;
  char pad0_[4];
  int flag;
  char pad1_[4];
  Object* object;
};

// basact is the Base of the active object, or null; obedit is the object in edit mode, or null
// outside it. Both need a test before use.
struct Scene {
  ID id;
  char pad0_[32];
  ListBase base;
  Base* basact;
  Object* obedit;
  char pad1_[5288];
};

// What bNodeSocket::default_value points to for an integer socket. The vector form below has min
// at 16 instead of 8, so the cast must match the socket's type.
struct bNodeSocketValueInt {
  int subtype;
  int value;
  int min;
  int max;
};

struct bNodeSocketValueVector {
  int subtype;
  float value[3];
  float min;
  float max;
};

// identifier is the key that tells sockets of a node apart, while name is the visible text and may
// repeat. in_out separates inputs from outputs.
struct bNodeSocket {
  bNodeSocket* next;
  bNodeSocket* prev;
  char pad0_[8];
  IDProperty* prop;
  char identifier[64];
  char name[64];
  char pad1_[8];
  short type;
  short flag;
  char pad2_[2];
  short in_out;
  char pad3_[8];
  char idname[64];
  char pad4_[8];
  // The socket's own value, in a structure chosen by type. For a linked input, the value comes
  // from the other end of the link instead.
  void* default_value;
  char pad5_[32];
  bNodeLink* link;
  char pad6_[48];
};

// Data runs from fromnode and fromsock to tonode and tosock, whichever way the chain is being
// walked. To find a node's predecessor, look for the link whose tonode it is.
struct bNodeLink {
  bNodeLink* next;
  bNodeLink* prev;
  bNode* fromnode;
  bNode* tonode;
  bNodeSocket* fromsock;
  bNodeSocket* tosock;
  int flag;
  char pad0_[4];
};

// inputs and outputs are lists of bNodeSocket. parent is the frame node drawn around this one, not
// its predecessor in a chain; that relation exists only in the links.
struct bNode {
  bNode* next;
  bNode* prev;
  char pad0_[8];
  IDProperty* prop;
  char pad1_[8];
  char idname[64];
  char name[64];
  int flag;
  short type;
  char pad2_[14];
  float color[3];
  ListBase inputs;
  ListBase outputs;
  bNode* parent;
  char pad3_[80];
  char label[64];
  char pad4_[88];
};

// nodes lists bNode and links lists bNodeLink. inputs and outputs are the sockets a group tree
// shows to the outside, not those of its nodes.
struct bNodeTree {
  ID id;
  char pad0_[16];
  char idname[64];
  char pad1_[24];
  ListBase nodes;
  ListBase links;
  char pad2_[56];
  ListBase inputs;
  ListBase outputs;
  char pad3_[96];
};

// The order is both x limits, then both y limits. Filling it as x, y, x, y compiles but gives a
// wrong rectangle.
struct rcti {
  int xmin;
  int xmax;
  int ymin;
  int ymax;
};

struct bScreen {
  ID id;
  char pad0_[32];
  ListBase areabase;
  ListBase regionbase;
  Scene* scene;
  char pad1_[48];
};

// One editor of a screen. regionbase lists its ARegions, and the first element of spacedata is the
// editor currently shown, whose structure depends on spacetype.
struct ScrArea {
  ScrArea* next;
  ScrArea* prev;
  char pad0_[40];
  rcti totrct;
  char spacetype;
  char pad1_[1];
  short winx;
  short winy;
  char pad2_[2];
  short do_refresh;
  char pad3_[14];
  ListBase spacedata;
  ListBase regionbase;
  char pad4_[32];
};

// One part of an editor, such as its main view or header, told apart by regiontype. winrct is its
// place in the window; do_draw asks for a redraw.
struct ARegion {
  ARegion* next;
  ARegion* prev;
  char pad0_[160];
  rcti winrct;
  rcti drawrct;
  short winx;
  short winy;
  char pad1_[2];
  short regiontype;
  char pad2_[12];
  short do_draw;
  char pad3_[146];
  // Untyped because its content depends on the kind of editor and region; check both before
  // casting.
  void* regiondata;
};

// Blender's context record is never saved to a file: it starts with an int thread and eight
// window-manager pointers, then the main database at 72 and the current scene at 80.
struct bContext {
  // The int takes 4 bytes and 4 more of alignment, then eight pointers take 64: together 72.
  char pad0_[72];
  void* main;
  Scene* scene;
};

}  // extern "C"

// These checks stop the build when a field moves. The offsets assume 8-byte pointers, so a 32-bit
// build fails here rather than reading wrong memory.
static_assert(offsetof(Link, next) == 0);
static_assert(offsetof(Link, prev) == 8);
static_assert(sizeof(Link) == 16);
static_assert(offsetof(ListBase, first) == 0);
static_assert(offsetof(ListBase, last) == 8);
static_assert(sizeof(ListBase) == 16);
static_assert(offsetof(ID, next) == 0);
static_assert(offsetof(ID, prev) == 8);
static_assert(offsetof(ID, name) == 32);
static_assert(offsetof(ID, flag) == 98);
static_assert(offsetof(ID, properties) == 112);
static_assert(sizeof(ID) == 120);
static_assert(offsetof(IDPropertyData, pointer) == 0);
static_assert(offsetof(IDPropertyData, group) == 8);
static_assert(offsetof(IDPropertyData, val) == 24);
static_assert(offsetof(IDPropertyData, val2) == 28);
// Aligned to 8, so the block at offset 88 of IDProperty needs no hidden padding and ends at 120,
// where len starts.
static_assert(sizeof(IDPropertyData) == 32);
static_assert(offsetof(IDProperty, next) == 0);
static_assert(offsetof(IDProperty, prev) == 8);
static_assert(offsetof(IDProperty, type) == 16);
static_assert(offsetof(IDProperty, subtype) == 17);
static_assert(offsetof(IDProperty, flag) == 18);
static_assert(offsetof(IDProperty, name) == 20);
static_assert(offsetof(IDProperty, saved) == 84);
static_assert(offsetof(IDProperty, data) == 88);
static_assert(offsetof(IDProperty, len) == 120);
static_assert(offsetof(IDProperty, totallen) == 124);
static_assert(sizeof(IDProperty) == 128);
static_assert(offsetof(Object, id) == 0);
static_assert(offsetof(Object, type) == 136);
static_assert(offsetof(Object, parent) == 216);
static_assert(offsetof(Object, data) == 296);
static_assert(offsetof(Object, loc) == 464);
static_assert(offsetof(Object, size) == 500);
static_assert(offsetof(Object, rot) == 536);
static_assert(offsetof(Object, quat) == 560);
static_assert(offsetof(Object, obmat) == 624);
static_assert(offsetof(Object, parentinv) == 688);
static_assert(offsetof(Object, imat) == 816);
static_assert(offsetof(Object, flag) == 948);
// Sizes matter as much as offsets: a wrong total breaks stepping through arrays and copies of
// whole structures even when each named field is right.
static_assert(sizeof(Object) == 1440);
static_assert(offsetof(MVert, co) == 0);
static_assert(offsetof(MVert, no) == 12);
static_assert(offsetof(MVert, flag) == 18);
static_assert(offsetof(MVert, bweight) == 19);
static_assert(sizeof(MVert) == 20);
static_assert(offsetof(MEdge, v1) == 0);
static_assert(offsetof(MEdge, v2) == 4);
static_assert(offsetof(MEdge, crease) == 8);
static_assert(offsetof(MEdge, bweight) == 9);
static_assert(offsetof(MEdge, flag) == 10);
static_assert(sizeof(MEdge) == 12);
static_assert(offsetof(MPoly, loopstart) == 0);
static_assert(offsetof(MPoly, totloop) == 4);
static_assert(offsetof(MPoly, mat_nr) == 8);
static_assert(offsetof(MPoly, flag) == 10);
static_assert(offsetof(MPoly, pad) == 11);
static_assert(sizeof(MPoly) == 12);
static_assert(offsetof(MLoop, v) == 0);
static_assert(offsetof(MLoop, e) == 4);
static_assert(sizeof(MLoop) == 8);
static_assert(offsetof(MSelect, index) == 0);
static_assert(offsetof(MSelect, type) == 4);
static_assert(sizeof(MSelect) == 8);
static_assert(offsetof(Mesh, id) == 0);
static_assert(offsetof(Mesh, key) == 144);
static_assert(offsetof(Mesh, mselect) == 160);
static_assert(offsetof(Mesh, mpoly) == 168);
static_assert(offsetof(Mesh, mloop) == 184);
static_assert(offsetof(Mesh, mvert) == 232);
static_assert(offsetof(Mesh, medge) == 240);
static_assert(offsetof(Mesh, totvert) == 1320);
static_assert(offsetof(Mesh, totedge) == 1324);
static_assert(offsetof(Mesh, totface) == 1328);
static_assert(offsetof(Mesh, totselect) == 1332);
static_assert(offsetof(Mesh, totpoly) == 1336);
static_assert(offsetof(Mesh, totloop) == 1340);
static_assert(offsetof(Mesh, act_face) == 1344);
static_assert(sizeof(Mesh) == 1416);
static_assert(offsetof(KeyBlock, next) == 0);
static_assert(offsetof(KeyBlock, prev) == 8);
static_assert(offsetof(KeyBlock, pos) == 16);
static_assert(offsetof(KeyBlock, curval) == 20);
static_assert(offsetof(KeyBlock, type) == 24);
static_assert(offsetof(KeyBlock, relative) == 28);
static_assert(offsetof(KeyBlock, flag) == 30);
static_assert(offsetof(KeyBlock, totelem) == 32);
static_assert(offsetof(KeyBlock, uid) == 36);
static_assert(offsetof(KeyBlock, data) == 40);
static_assert(offsetof(KeyBlock, name) == 48);
static_assert(offsetof(KeyBlock, vgroup) == 112);
static_assert(offsetof(KeyBlock, slidermin) == 176);
static_assert(offsetof(KeyBlock, slidermax) == 180);
static_assert(sizeof(KeyBlock) == 184);
static_assert(offsetof(Key, id) == 0);
static_assert(offsetof(Key, refkey) == 128);
static_assert(offsetof(Key, elemsize) == 168);
static_assert(offsetof(Key, block) == 176);
static_assert(offsetof(Key, from) == 200);
static_assert(offsetof(Key, totkey) == 208);
static_assert(offsetof(Key, type) == 214);
static_assert(sizeof(Key) == 224);
static_assert(offsetof(BPoint, vec) == 0);
static_assert(offsetof(BPoint, alfa) == 16);
static_assert(offsetof(BPoint, weight) == 20);
static_assert(offsetof(BPoint, f1) == 24);
static_assert(offsetof(BPoint, hide) == 26);
static_assert(offsetof(BPoint, radius) == 28);
// 36 is allowed because nothing in BPoint needs more than 4-byte alignment; a pointer or double
// added here would round the size up to 40.
static_assert(sizeof(BPoint) == 36);
static_assert(offsetof(Nurb, next) == 0);
static_assert(offsetof(Nurb, prev) == 8);
static_assert(offsetof(Nurb, type) == 16);
static_assert(offsetof(Nurb, mat_nr) == 18);
static_assert(offsetof(Nurb, hide) == 20);
static_assert(offsetof(Nurb, flag) == 22);
static_assert(offsetof(Nurb, pntsu) == 24);
static_assert(offsetof(Nurb, pntsv) == 28);
static_assert(offsetof(Nurb, resolu) == 36);
static_assert(offsetof(Nurb, resolv) == 38);
static_assert(offsetof(Nurb, orderu) == 40);
static_assert(offsetof(Nurb, orderv) == 42);
static_assert(offsetof(Nurb, flagu) == 44);
static_assert(offsetof(Nurb, flagv) == 46);
static_assert(offsetof(Nurb, knotsu) == 48);
static_assert(offsetof(Nurb, knotsv) == 56);
static_assert(offsetof(Nurb, bp) == 64);
static_assert(offsetof(Nurb, bezt) == 72);
static_assert(sizeof(Nurb) == 88);
static_assert(offsetof(Curve, id) == 0);
static_assert(offsetof(Curve, nurb) == 136);
static_assert(offsetof(Curve, key) == 192);
static_assert(offsetof(Curve, type) == 244);
static_assert(offsetof(Curve, resolu) == 284);
static_assert(offsetof(Curve, resolv) == 286);
static_assert(sizeof(Curve) == 528);
static_assert(offsetof(Base, next) == 0);
static_assert(offsetof(Base, prev) == 8);
static_assert(offsetof(Base, lay) == 16);
static_assert(offsetof(Base, flag) == 24);
static_assert(offsetof(Base, object) == 32);
static_assert(sizeof(Base) == 40);
static_assert(offsetof(Scene, id) == 0);
static_assert(offsetof(Scene, base) == 152);
static_assert(offsetof(Scene, basact) == 168);
static_assert(offsetof(Scene, obedit) == 176);
static_assert(sizeof(Scene) == 5472);
static_assert(offsetof(bNodeSocketValueInt, subtype) == 0);
static_assert(offsetof(bNodeSocketValueInt, value) == 4);
static_assert(offsetof(bNodeSocketValueInt, min) == 8);
static_assert(offsetof(bNodeSocketValueInt, max) == 12);
static_assert(sizeof(bNodeSocketValueInt) == 16);
static_assert(offsetof(bNodeSocketValueVector, subtype) == 0);
static_assert(offsetof(bNodeSocketValueVector, value) == 4);
static_assert(offsetof(bNodeSocketValueVector, min) == 16);
static_assert(offsetof(bNodeSocketValueVector, max) == 20);
static_assert(sizeof(bNodeSocketValueVector) == 24);
static_assert(offsetof(bNodeSocket, next) == 0);
static_assert(offsetof(bNodeSocket, prev) == 8);
static_assert(offsetof(bNodeSocket, prop) == 24);
static_assert(offsetof(bNodeSocket, identifier) == 32);
static_assert(offsetof(bNodeSocket, name) == 96);
static_assert(offsetof(bNodeSocket, type) == 168);
static_assert(offsetof(bNodeSocket, flag) == 170);
static_assert(offsetof(bNodeSocket, in_out) == 174);
static_assert(offsetof(bNodeSocket, idname) == 184);
static_assert(offsetof(bNodeSocket, default_value) == 256);
static_assert(offsetof(bNodeSocket, link) == 296);
static_assert(sizeof(bNodeSocket) == 352);
static_assert(offsetof(bNodeLink, next) == 0);
static_assert(offsetof(bNodeLink, prev) == 8);
static_assert(offsetof(bNodeLink, fromnode) == 16);
static_assert(offsetof(bNodeLink, tonode) == 24);
static_assert(offsetof(bNodeLink, fromsock) == 32);
static_assert(offsetof(bNodeLink, tosock) == 40);
static_assert(offsetof(bNodeLink, flag) == 48);
static_assert(sizeof(bNodeLink) == 56);
static_assert(offsetof(bNode, next) == 0);
static_assert(offsetof(bNode, prev) == 8);
static_assert(offsetof(bNode, prop) == 24);
static_assert(offsetof(bNode, idname) == 40);
static_assert(offsetof(bNode, name) == 104);
static_assert(offsetof(bNode, flag) == 168);
static_assert(offsetof(bNode, type) == 172);
static_assert(offsetof(bNode, color) == 188);
static_assert(offsetof(bNode, inputs) == 200);
static_assert(offsetof(bNode, outputs) == 216);
static_assert(offsetof(bNode, parent) == 232);
static_assert(offsetof(bNode, label) == 320);
static_assert(sizeof(bNode) == 472);
static_assert(offsetof(bNodeTree, id) == 0);
static_assert(offsetof(bNodeTree, idname) == 136);
static_assert(offsetof(bNodeTree, nodes) == 224);
static_assert(offsetof(bNodeTree, links) == 240);
static_assert(offsetof(bNodeTree, inputs) == 312);
static_assert(offsetof(bNodeTree, outputs) == 328);
static_assert(sizeof(bNodeTree) == 440);
static_assert(offsetof(rcti, xmin) == 0);
static_assert(offsetof(rcti, xmax) == 4);
static_assert(offsetof(rcti, ymin) == 8);
static_assert(offsetof(rcti, ymax) == 12);
static_assert(sizeof(rcti) == 16);
static_assert(offsetof(bScreen, id) == 0);
static_assert(offsetof(bScreen, areabase) == 152);
static_assert(offsetof(bScreen, regionbase) == 168);
static_assert(offsetof(bScreen, scene) == 184);
static_assert(sizeof(bScreen) == 240);
static_assert(offsetof(ScrArea, next) == 0);
static_assert(offsetof(ScrArea, prev) == 8);
static_assert(offsetof(ScrArea, totrct) == 56);
static_assert(offsetof(ScrArea, spacetype) == 72);
static_assert(offsetof(ScrArea, winx) == 74);
static_assert(offsetof(ScrArea, winy) == 76);
static_assert(offsetof(ScrArea, do_refresh) == 80);
static_assert(offsetof(ScrArea, spacedata) == 96);
static_assert(offsetof(ScrArea, regionbase) == 112);
static_assert(sizeof(ScrArea) == 160);
static_assert(offsetof(ARegion, next) == 0);
static_assert(offsetof(ARegion, prev) == 8);
static_assert(offsetof(ARegion, winrct) == 176);
static_assert(offsetof(ARegion, drawrct) == 192);
static_assert(offsetof(ARegion, winx) == 208);
static_assert(offsetof(ARegion, winy) == 210);
static_assert(offsetof(ARegion, regiontype) == 214);
static_assert(offsetof(ARegion, do_draw) == 228);
static_assert(offsetof(ARegion, regiondata) == 376);
static_assert(sizeof(ARegion) == 384);
// The total size is left unchecked because this view covers only the start of the record. Use
// bContext through a pointer; never copy it or make an array of it.
static_assert(offsetof(bContext, scene) == 80);

namespace clib::host {

// Object.type values CLIB distinguishes.
inline constexpr short kObjectMesh = 1;
// Only plain curves have this value. Surface and text objects also keep a Curve in data but carry
// other type numbers, so a comparison with this constant leaves them out.
inline constexpr short kObjectCurve = 2;

// MVert.flag bit of a selected vertex.
inline constexpr char kVertexSelected = 1;

// The name of an ID without its two-letter type code ("OBCube" -> "Cube").
inline const char* id_name_without_code(const ID& id) {
  // Points into the ID itself, so the text lives as long as the ID and changes when it is renamed.
  // The name must already hold its two code letters.
  return id.name + 2;
}

}  // namespace clib::host
