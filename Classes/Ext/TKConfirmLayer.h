#pragma once
// The shared confirmation dialog used for questions and server errors: a
// text, an OK and a cancel button with their texts and actions, and a type.

#include <string>

#include "View/Dlg/UIBaseClass/GameUIFactory.h"

namespace TillKeep {

class TKConfirmLayer : public GameUIFactory {
 public:
  static TKConfirmLayer* shared();

  void setInfo(const std::string& text);
  void setOkTextStr(const std::string& text);
  void setCancelTextStr(const std::string& text);
  void setType(const std::string& type);
  /// The actions of the buttons and of closing (retained; null for none).
  void setOkFunction(engine2d::CCCallFunc* callback);
  void setCancelFunction(engine2d::CCCallFunc* callback);
  void setCloseFunction(engine2d::CCCallFunc* callback);
};

}  // namespace TillKeep
