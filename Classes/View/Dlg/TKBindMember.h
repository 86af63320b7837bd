#pragma once
// Binding a layout node to a dialog member that keeps its own reference:
// the node converted to the member's type (null when it is of another
// type), the old node released, the new one retained.

#include "engine2d.h"

namespace TillKeep {

template <class T>
void bindRetainedMember(T*& member, engine2d::CCNode* node) {
  T* typed = dynamic_cast<T*>(node);
  CC_SAFE_RETAIN(typed);
  CC_SAFE_RELEASE(member);
  member = typed;
}

/// Replaces a retained action slot: retains the new one, releases the old.
template <class T>
void holdRetained(T*& slot, T* value) {
  CC_SAFE_RETAIN(value);
  CC_SAFE_RELEASE(slot);
  slot = value;
}

}  // namespace TillKeep
