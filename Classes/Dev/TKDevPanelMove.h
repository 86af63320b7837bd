#pragma once
// Buying and selecting map objects without the shop, for tests and tools that
// place objects by hand.

#include "Util/Map/GridPoint.h"

namespace TillKeep {

class TKIsoEntity;

/// A new view (model bound, not placed) of a building row; null for an
/// unknown item.
TKIsoEntity* devPanelMakeView(int itemId);
/// Buys the item onto `at` (or the free cell nearest the window's middle)
/// through the controller and selects it; false when it could not be put.
bool devPanelBuy(int itemId, GridPoint* at);
/// The selected object while it is on the stage, or null.
TKIsoEntity* devPanelSelected();
void devPanelSelect(TKIsoEntity* entity);

}  // namespace TillKeep
