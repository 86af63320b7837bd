#include "gamekit/doubles/ChestDialogs.h"

#include "gamekit/doubles/DialogOver.h"

using gamekit::dialogOver;

namespace TillKeep {

TKHerdingDogLayer* TKHerdingDogLayer::shared() {
  static TKHerdingDogLayer* s_dialog = dialogOver<TKHerdingDogLayer>("TKHerdingDogLayer", 2454);
  return s_dialog;
}

}  // namespace TillKeep
