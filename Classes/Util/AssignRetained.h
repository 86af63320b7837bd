#pragma once
// Storing a reference-counted object in an owned field.

#include "engine2d.h"

namespace TillKeep {

/// Stores `value` in the owned `field`: the new value is retained before the
/// old one is released, so storing what the field already holds (or an
/// object only the old value keeps alive) is safe. Either may be null.
template <typename T, typename U>
void assignRetained(T*& field, U* value) {
  T* incoming = value;
  if (field == incoming) {
    return;
  }
  CC_SAFE_RETAIN(incoming);
  CC_SAFE_RELEASE(field);
  field = incoming;
}

}  // namespace TillKeep
