#pragma once
// The interface layer above the farm stage: its children are the popup
// layer (tag 2400), the loot layers (2500, 2501) and the cursor layer (2600).

#include "engine2d.h"

namespace TillKeep {

class TKGameUILayer : public engine2d::CCLayer {};

}  // namespace TillKeep
