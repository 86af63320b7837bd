// Stand-in until the real class lands: there is no storage dialog to open.

#include "View/Dlg/Storage/StorageLayer.h"
#include "Pending/PendingFeature.h"

namespace TillKeep {

StorageLayer* StorageLayer::shared() {
  pendingFeature("storage dialog");
  return nullptr;
}
StorageLayer* StorageLayer::setSeedStorage() { return this; }
StorageLayer* StorageLayer::setMaterialStorage() { return this; }
StorageLayer* StorageLayer::setNormalLayer() { return this; }
StorageLayer* StorageLayer::setUpgradeLayer() { return this; }
StorageLayer* StorageLayer::setBuilding(TKIsoEntity*) { return this; }

}  // namespace TillKeep
