// Keys as bytes: every key of a record becomes one byte string whose plain byte order
// (memcmp) is the key's order. Texts compare in capitals of the code page with trailing
// blanks ignored, numbers by value, and a descending component is complemented, so one
// ascending index serves the whole key. The record pointer breaks ties outside the key.
#pragma once

#include <optional>
#include <string>

#include "runtime/value/layout.h"

namespace rt::keys {

// The key of a fixed record image. Always produced, also for an optional key whose
// components are all blank or zero (used to position at key values).
std::string encode(const Key& key, const unsigned char* image);

// The bytes of the key's first `components` components: every key of a record that has
// the same values there (as the key compares them) begins with exactly these bytes.
std::string encodePrefix(const Key& key, const unsigned char* image, size_t components);

// The first byte string above every string that begins with `prefix`; empty when there
// is none (a prefix of 0xFF bytes alone).
std::string successor(std::string prefix);

// True when an optional key leaves this record out: every component blank or zero.
bool leavesOut(const Key& key, const unsigned char* image);

// The key as stored with the record: nothing when the key leaves the record out.
std::optional<std::string> stored(const Key& key, const unsigned char* image);

}  // namespace rt::keys
