#pragma once
// The guides' speech bubble, a dialog of the tutorials. While it is the
// current popup, a level-up waits for it (the guides show it later).

#include "View/Dlg/UIBaseClass/GameUIFactory.h"

namespace TillKeep {

class TKIntroduceLayer : public GameUIFactory {};

}  // namespace TillKeep
