#include "Model/TKPlayerNpc.h"

#include "Model/DAO/TKUserOrder.h"
#include "View/Iso/TKIsoUnmoveable.h"

namespace TillKeep {

namespace {

// Holds `value` in `field`: retained before the old value is released, and
// nothing at all when the field already holds it.
template <typename T>
void hold(T*& field, T* value) {
  if (field == value) {
    return;
  }
  CC_SAFE_RETAIN(value);
  CC_SAFE_RELEASE(field);
  field = value;
}

}  // namespace

TKPlayerNpc::~TKPlayerNpc() {
  CC_SAFE_RELEASE(npcData);
  CC_SAFE_RELEASE(assetposinfo);
  CC_SAFE_RELEASE(mcDataObj);
  CC_SAFE_RELEASE(building);
}

void TKPlayerNpc::setnpcData(TKUserOrder* value) { hold(npcData, value); }
void TKPlayerNpc::setassetposinfo(engine2d::CCDictionary* value) { hold(assetposinfo, value); }
void TKPlayerNpc::setmcDataObj(engine2d::CCDictionary* value) { hold(mcDataObj, value); }
void TKPlayerNpc::setbuilding(TKIsoUnmoveable* value) { hold(building, value); }

}  // namespace TillKeep
