// The five marker classes CLIB exports through their copy-assignment operators. Nothing in
// the library creates or uses their objects.
#pragma once

#include "frame/export.h"

class CLIB_EXPORT 卐ARMATURE {
 public:
  卐ARMATURE& operator=(const 卐ARMATURE& other);
};

class CLIB_EXPORT 卐CONTEXT {
 public:
  卐CONTEXT& operator=(const 卐CONTEXT& other);
  void* context;
};

class CLIB_EXPORT 卐MATH {
 public:
  卐MATH& operator=(const 卐MATH& other);
};

class CLIB_EXPORT 卐OBJECT {
 public:
  卐OBJECT& operator=(const 卐OBJECT& other);
};

class CLIB_EXPORT 卐PROPERTY {
 public:
  卐PROPERTY& operator=(const 卐PROPERTY& other);
};
