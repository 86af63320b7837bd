#pragma once
// The click-permission table of the tutorials: one process-wide map from a
// control or object name ("Gui", "ClickTips", "ShopUI", ...) to a short text.
// Tutorial actions write it; the HUD, the tap menu and other readers ask it
// every frame or on a tap what to highlight. An absent key reads "-1".

#include <string>

#include "engine2d.h"

namespace TillKeep {

class TKTAConfig : public engine2d::CCNode {
 public:
  /// Made on first use; lives until the process ends.
  static TKTAConfig* shared();
  ~TKTAConfig() override;

  bool init() override { return true; }
  /// "key,value" stores value under key; "key,a,b" stores "a,b". Any other
  /// number of fields, or an empty text, changes nothing.
  void setAction(std::string text);
  /// The stored value, or "-1" when the key is absent.
  std::string getActionState(std::string key);

 private:
  TKTAConfig();
  engine2d::CCDictionary* actionDict = nullptr;
};

}  // namespace TillKeep
