/*
 * Gives the walking character's four object members retained ownership. Each setter goes through
 * assignRetained, and the destructor releases whatever each member holds last.
 */
#include "Model/TKPlayerNpc.h"

#include "Model/DAO/TKUserOrder.h"
#include "Util/AssignRetained.h"
#include "View/Iso/TKIsoUnmoveable.h"

namespace TillKeep {

// Members that were never set are null, which CC_SAFE_RELEASE skips.
TKPlayerNpc::~TKPlayerNpc() {
  CC_SAFE_RELEASE(npcData);
  CC_SAFE_RELEASE(assetposinfo);
  CC_SAFE_RELEASE(mcDataObj);
  CC_SAFE_RELEASE(building);
}

void TKPlayerNpc::setnpcData(TKUserOrder* value) { assignRetained(npcData, value); }
void TKPlayerNpc::setassetposinfo(engine2d::CCDictionary* value) {
  assignRetained(assetposinfo, value);
}
void TKPlayerNpc::setmcDataObj(engine2d::CCDictionary* value) { assignRetained(mcDataObj, value); }
void TKPlayerNpc::setbuilding(TKIsoUnmoveable* value) { assignRetained(building, value); }

}  // namespace TillKeep
