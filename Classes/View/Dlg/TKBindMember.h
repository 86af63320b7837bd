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

/// Binds the node when it is of the member's type (retained, the old node
/// released) and answers true; answers false and leaves the member as it was
/// for a node of another type.
template <class T>
bool bindTypedMember(T*& member, engine2d::CCNode* node) {
  T* typed = dynamic_cast<T*>(node);
  if (typed == nullptr) return false;
  typed->retain();
  CC_SAFE_RELEASE(member);
  member = typed;
  return true;
}

/// Replaces a retained action slot: retains the new one, releases the old.
template <class T>
void holdRetained(T*& slot, T* value) {
  CC_SAFE_RETAIN(value);
  CC_SAFE_RELEASE(slot);
  slot = value;
}

}  // namespace TillKeep
