/*
 * Resolves a segment and an elapsed frame count to a stored point in two steps: the time index
 * gives the segment's start moment, and that moment plus the elapsed frames selects the curve
 * element. Each property's type is checked before its data is interpreted. The result separates a
 * missing curve, where the caller may use another value, from a stop, where it must write nothing.
 */
#include "nodes/interpolation_cache.h"

#include <cstdint>

#include "frame/console.h"
#include "prop/exports.h"
#include "prop/idproperty.h"

namespace clib::nodes {

namespace {

struct ChannelNames {
  const wchar_t* time_index;
  const char* time_index8;
  const wchar_t* curve;
  const char* curve8;
  const wchar_t* point;
};

// The wide names serve the property lookups and the narrow ones the messages, so both spellings of
// a name must be changed together.
const ChannelNames& names_of(CacheChannel channel) {
  static const ChannelNames location{L"cp缓存时刻索loc", "cp缓存时刻索loc", L"cp缓存曲线loc",
                                     "cp缓存曲线loc", L"fvp3缓存loc"};
  static const ChannelNames rotation{L"cp缓存时刻索euler", "cp缓存时刻索euler", L"cp缓存曲线euler",
                                     "cp缓存曲线euler", L"fvp3缓存euler"};
  return channel == CacheChannel::location ? location : rotation;
}

// Element index of an IDP_IDPARRAY collection, or null when index lies outside it.
IDProperty* element_of(const IDProperty& collection, std::int64_t index) {
  // The elements lie in one contiguous array of IDProperty records, so the index is bounded by len
  // before the pointer is advanced. Taking 64 bits lets callers pass an unclamped sum.
  if (index < 0 || index >= collection.len || collection.data.pointer == nullptr) return nullptr;
  return static_cast<IDProperty*>(collection.data.pointer) + index;
}

bool is_collection(const IDProperty& prop) {
  return prop.type == IDP_IDPARRAY;
}

}  // namespace

CachedPoint cached_point(const char* export_name, const bNode& node, CacheChannel channel,
                         int segment, int e, float out[3]) {
  const ChannelNames& names = names_of(channel);
  IDProperty* times = idpΔΔ找字wc(node.prop, names.time_index);
  // Tested before the segment, so a node without a time index stays silent even for segment -1.
  if (times == nullptr) return CachedPoint::stop;
  if (segment == -1) {
    if (channel == CacheChannel::location) console::print("ip从开始第几个loc==-1 ");
    return CachedPoint::stop;
  }
  if (!is_collection(*times)) {
    console::error("%s: %s is not a collection of groups\n", console::literal(export_name).c_str(),
                   names.time_index8);
    return CachedPoint::stop;
  }
  IDProperty* moment_element = element_of(*times, segment);
  if (moment_element == nullptr) {
    console::error("%s: segment %d is outside %s, which has %d elements\n",
                   console::literal(export_name).c_str(), segment, names.time_index8, times->len);
    return CachedPoint::stop;
  }
  // Only a group can be searched for members; an element of another type is treated like one
  // without idx.
  IDProperty* idx = moment_element->type == IDP_GROUP ? idpΔΔ找字(moment_element, "idx") : nullptr;
  if (idx == nullptr || idx->type != IDP_INT) {
    console::error("%s: element %d of %s holds no int idx\n", console::literal(export_name).c_str(),
                   segment, names.time_index8);
    return CachedPoint::stop;
  }
  const int moment = idx->data.val;

  IDProperty* curve = idpΔΔ找字wc(node.prop, names.curve);
  // Reached only once the time index has yielded a moment, so a faulty index gives stop even when
  // the curve is missing as well.
  if (curve == nullptr) return CachedPoint::no_curve;
  if (!is_collection(*curve)) {
    console::error("%s: %s is not a collection of groups\n", console::literal(export_name).c_str(),
                   names.curve8);
    return CachedPoint::stop;
  }
  // Moments count from 1: moment 11 with e = 4 reads element 14. Widening moment first keeps the
  // sum from overflowing int, and element_of turns an index outside the curve into null.
  IDProperty* point_element = element_of(*curve, std::int64_t{moment} - 1 + e);
  IDProperty* point = point_element != nullptr && point_element->type == IDP_GROUP
                          ? idpΔΔ找字wc(point_element, names.point)
                          : nullptr;
  // Type, subtype and length together guarantee three readable floats behind the pointer.
  if (point == nullptr || point->type != IDP_ARRAY || point->subtype != IDP_FLOAT ||
      point->len < 3 || point->data.pointer == nullptr) {
    if (channel == CacheChannel::location) {
      console::print("没有  fvp3缓存loc 属性  %d   i=%d    \n", 0, moment);
    } else {
      console::print("没有  fvp3缓存euler 属性  %d   i=%d    \n", 0, moment);
    }
    return CachedPoint::stop;
  }
  const float* xyz = static_cast<const float*>(point->data.pointer);
  // The only write to out, so every other result leaves the caller's array as it was.
  for (int j = 0; j < 3; ++j) out[j] = xyz[j];
  return CachedPoint::found;
}

}  // namespace clib::nodes
