// Stand-in until the real class lands: there is no dialog to show.

#include "View/Dlg/Storage/StorageLayer.h"
#include "Pending/PendingFeature.h"

namespace TillKeep {

StorageLayer* StorageLayer::shared() {
  pendingFeature("storage dialog");
  return nullptr;
}
void StorageLayer::setSeedStorage() {}
void StorageLayer::setMaterialStorage() {}
void StorageLayer::setNormalLayer() {}
void StorageLayer::setBuilding(TKIsoEntity*) {}

}  // namespace TillKeep
