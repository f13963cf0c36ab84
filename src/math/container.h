// The library's growable array: Vi, Vf, Vv, Vo and vectors of them.
//
// Record (four 64-bit words, as it crosses the boundary): a bookkeeping word (always null
// here), the first element, one past the last element, one past the reserved storage.
// Elements are contiguous and kept in insertion order.
//
// The record is a plain value: copying it copies the four words, never the elements, and
// nothing is freed implicitly. Element storage always comes from malloc/realloc, so a caller
// that receives a container may release it with free(first) (and, for a container of
// containers, each element's first before that); release() does exactly that. Containers that
// a caller hands to CLIB to be filled must hold malloc'd storage or none.
//
// Element access by index is bounds-checked: an index at or past size() prints
//   "!!!!! vector 越界  size()= %d  _Pos=  %d    \n"
// and the narrow line "vector 是 : <element type>", and then yields a scratch element that
// lies outside the container: it reads as a value-initialised element and whatever is
// written to it is discarded at the next out-of-range access.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <new>
#include <string>
#include <type_traits>

#include "math/vector.h"

struct Object;

namespace clib {

template <class T>
struct Vec;

// The element type's name as the diagnostic prints it (the spelling of the platform's type
// information: "int", "float", "struct 卍Vector", ...). Element types of other subsystems add
// their own specialisation.
template <class T>
struct TypeName;
template <>
struct TypeName<int> {
  static std::string get() { return "int"; }
};
template <>
struct TypeName<float> {
  static std::string get() { return "float"; }
};
template <>
struct TypeName<卍Vector> {
  static std::string get() { return "struct 卍Vector"; }
};
template <>
struct TypeName<Object*> {
  static std::string get() { return "struct Object * __ptr64"; }
};
template <class T>
struct TypeName<Vec<T>> {
  static std::string get() {
    std::string inner = TypeName<T>::get();
    return "class std::vector<" + inner + ",class std::allocator<" + inner + "> >";
  }
};

void report_out_of_range(std::size_t size, std::size_t index, const std::string& type_name);

// Releases what an element owns; elements that own nothing need no overload.
template <class T>
void release_element(T& element) {
  if constexpr (requires { release_storage(element); }) release_storage(element);
}

// An independent copy of an element (its own storage for elements that own some).
template <class T>
T copy_element(const T& element) {
  if constexpr (requires { deep_copy(element); }) {
    return deep_copy(element);
  } else {
    return element;
  }
}

template <class T>
struct Vec {
  void* bookkeeping;
  T* first;
  T* last;
  T* end_of_storage;

  std::size_t size() const { return static_cast<std::size_t>(last - first); }
  bool empty() const { return first == last; }
  std::size_t capacity() const { return static_cast<std::size_t>(end_of_storage - first); }
  static constexpr std::size_t max_size() { return PTRDIFF_MAX / sizeof(T); }
  T* begin() { return first; }
  T* end() { return last; }
  const T* begin() const { return first; }
  const T* end() const { return last; }
  T* data() { return first; }
  const T* data() const { return first; }

  T& operator[](std::size_t index) {
    if (index < size()) return first[index];
    report_out_of_range(size(), index, TypeName<T>::get());
    return scratch();
  }
  const T& operator[](std::size_t index) const { return const_cast<Vec&>(*this)[index]; }

  // True when the container holds at least n elements; otherwise the access of element n - 1
  // is reported as operator[] reports it, and the answer is false.
  bool holds(std::size_t n) const {
    if (n <= size()) return true;
    (void)(*this)[n - 1];
    return false;
  }

  // Reserves room for n elements; false when n is beyond max_size() or memory is exhausted
  // (nothing changed then).
  bool reserve(std::size_t n) {
    if (n <= capacity()) return true;
    if (n > max_size()) return false;
    std::size_t count = size();
    void* grown = std::realloc(static_cast<void*>(first), n * sizeof(T));
    if (grown == nullptr) return false;
    first = static_cast<T*>(grown);
    last = first + count;
    end_of_storage = first + n;
    return true;
  }

  bool push_back(const T& value) {
    if (last == end_of_storage) {
      T copy = value;  // value may live in the storage that grows
      std::size_t grown = capacity() < 4 ? 4 : capacity() * 2;
      if (!reserve(grown)) return false;
      ::new (static_cast<void*>(last)) T(copy);
    } else {
      ::new (static_cast<void*>(last)) T(value);
    }
    ++last;
    return true;
  }

  // Grows with value-initialised elements or shrinks (releasing what the dropped ones own).
  bool resize(std::size_t n) {
    std::size_t count = size();
    if (n < count) {
      for (T* e = first + n; e != last; ++e) release_element(*e);
      last = first + n;
      return true;
    }
    if (!reserve(n)) return false;
    for (T* e = last; e != first + n; ++e) ::new (static_cast<void*>(e)) T();
    last = first + n;
    return true;
  }

  // Empties the container and keeps its storage.
  void clear() { resize(0); }

  // Frees the elements' storage and the container's own; the record becomes empty.
  void release() {
    clear();
    std::free(static_cast<void*>(first));
    *this = Vec{};
  }

  // An independent copy: new storage, elements copied with copy_element.
  Vec deep_copy() const {
    Vec copy{};
    if (!copy.reserve(size())) return copy;
    for (const T& e : *this) copy.push_back(copy_element(e));
    return copy;
  }

 private:
  // The element yielded by an out-of-range access, reset each time.
  static T& scratch() {
    static T element{};
    release_element(element);
    element = T{};
    return element;
  }
};

// Vec<U> elements of a container of containers own storage.
template <class U>
void release_storage(Vec<U>& v) {
  v.release();
}
template <class U>
Vec<U> deep_copy(const Vec<U>& v) {
  return v.deep_copy();
}

// A container owned by a scope: its storage is released when the scope ends.
template <class T>
struct ScopedVec {
  Vec<T> v{};
  ScopedVec() = default;
  ScopedVec(std::initializer_list<T> values) {
    for (const T& value : values) v.push_back(value);
  }
  ScopedVec(const ScopedVec&) = delete;
  ScopedVec& operator=(const ScopedVec&) = delete;
  ~ScopedVec() { v.release(); }
  Vec<T>& operator*() { return v; }
  Vec<T>* operator->() { return &v; }
};

// A process-wide container: constructed empty at load, its storage released at unload.
template <class T>
struct GlobalVec {
  Vec<T> v{};
  GlobalVec() = default;
  GlobalVec(const GlobalVec&) = delete;
  GlobalVec& operator=(const GlobalVec&) = delete;
  ~GlobalVec() { v.release(); }
};

}  // namespace clib

using Vi = clib::Vec<int>;
using Vf = clib::Vec<float>;
using Vv = clib::Vec<卍Vector>;
using Vo = clib::Vec<Object*>;

static_assert(sizeof(Vi) == 32 && std::is_trivially_copyable_v<Vi>);
static_assert(offsetof(Vi, first) == 8 && offsetof(Vi, last) == 16 &&
              offsetof(Vi, end_of_storage) == 24);
// Returned by value: the triangle list's copy and the face-position list's copy.
static_assert(sizeof(clib::Vec<Vi>) == 32 && std::is_trivially_copyable_v<clib::Vec<Vi>>);
static_assert(sizeof(Vv) == 32 && std::is_trivially_copyable_v<Vv>);
