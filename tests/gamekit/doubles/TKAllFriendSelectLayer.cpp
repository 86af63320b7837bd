// Test double of the gear friend picker: a popup over the test layout, so
// that tests see it shown; each shared() is recorded in the feature log
// ("TKAllFriendSelectLayer::shared").

#include "View/Dlg/Friend/TKAllFriendSelectLayer.h"
#include "gamekit/doubles/DialogOver.h"
#include "gamekit/doubles/FeatureManagers.h"

namespace TillKeep {

TKAllFriendSelectLayer* TKAllFriendSelectLayer::shared() {
  static TKAllFriendSelectLayer* s_picker =
      gamekit::dialogOver<TKAllFriendSelectLayer>("TKAllFriendSelectLayer", 2451);
  gamekit::featureCalls().add("TKAllFriendSelectLayer::shared");
  return s_picker;
}

}  // namespace TillKeep
