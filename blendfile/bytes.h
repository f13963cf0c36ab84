// Bounds-checked little-endian reads from a byte range. Every read checks that the bytes lie
// inside the range before it touches them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "blendfile/error.h"

namespace clib::blendfile {

// True when [offset, offset + length) lies inside a range of size bytes, without overflow.
inline bool fits(std::size_t size, std::size_t offset, std::size_t length) {
  return offset <= size && length <= size - offset;
}

// a * b, or false when the product does not fit in std::size_t.
inline bool multiply(std::size_t a, std::size_t b, std::size_t* product) {
  return !__builtin_mul_overflow(a, b, product);
}

class Bytes {
 public:
  Bytes() = default;
  Bytes(const unsigned char* data, std::size_t size) : data_(data), size_(size) {}
  const unsigned char* data() const { return data_; }
  std::size_t size() const { return size_; }

  // The sub-range [offset, offset + length); throws when it reaches past the end.
  Bytes slice(std::size_t offset, std::size_t length, const char* what) const {
    if (!fits(size_, offset, length))
      throw Error(std::string(what) + ": " + std::to_string(length) + " bytes at offset " +
                  std::to_string(offset) + " reach past the end of " + std::to_string(size_));
    return Bytes(data_ + offset, length);
  }

  // Unsigned little-endian integer of width bytes (1 to 8) at offset.
  std::uint64_t unsigned_at(std::size_t offset, std::size_t width, const char* what) const {
    Bytes field = slice(offset, width, what);
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < width && i < 8; ++i)
      value |= static_cast<std::uint64_t>(field.data_[i]) << (8 * i);
    return value;
  }

  // Signed little-endian integer of width bytes (1 to 8) at offset.
  std::int64_t signed_at(std::size_t offset, std::size_t width, const char* what) const {
    std::uint64_t value = unsigned_at(offset, width, what);
    if (width > 0 && width < 8 && (value >> (8 * width - 1)) != 0)
      value |= ~std::uint64_t{0} << (8 * width);
    return static_cast<std::int64_t>(value);
  }

  float float_at(std::size_t offset, const char* what) const {
    auto bits = static_cast<std::uint32_t>(unsigned_at(offset, 4, what));
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
  }

  double double_at(std::size_t offset, const char* what) const {
    std::uint64_t bits = unsigned_at(offset, 8, what);
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
  }

 private:
  const unsigned char* data_ = nullptr;
  std::size_t size_ = 0;
};

}  // namespace clib::blendfile
