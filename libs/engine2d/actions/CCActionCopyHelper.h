#pragma once
// Internal to the actions: the two cases of an action copy. When a subclass
// is building the copy it hands its object down in the zone and each level
// fills in its own fields; otherwise the level makes an object of its own
// class and a zone holding it for the levels above.

#include "cocoa/CCObject.h"

namespace engine2d {
namespace actions_detail {

template <class T>
class ActionCopy {
 public:
  explicit ActionCopy(CCZone* given) {
    if (given != nullptr && given->m_pCopyObject != nullptr) {
      object = static_cast<T*>(given->m_pCopyObject);
      zone = given;
    } else {
      object = new T();
      own_.m_pCopyObject = object;
      zone = &own_;
    }
  }
  ActionCopy(const ActionCopy&) = delete;
  ActionCopy& operator=(const ActionCopy&) = delete;

  T* object;
  CCZone* zone;

 private:
  CCZone own_;
};

}  // namespace actions_detail
}  // namespace engine2d
