#pragma once
// The developer panel's entry points for buying, placing, moving, turning and
// storing map objects (also used by tests and tools that play these by hand).

#include "Util/Map/GridPoint.h"

namespace TillKeep {

class TKIsoEntity;

/// Adds the panel's "Buy", "Move" and "Visit" actions.
void addDevPanelMoveEntries();
/// A new view (model bound, not placed) of a building row; null for an
/// unknown item.
TKIsoEntity* devPanelMakeView(int itemId);
/// Buys the item onto `at` (or the free cell nearest the window's middle)
/// through the controller and selects it; false when it could not be put.
bool devPanelBuy(int itemId, GridPoint* at);
/// The selected object while it is on the stage, or null.
TKIsoEntity* devPanelSelected();
void devPanelSelect(TKIsoEntity* entity);
/// Selects the next map object of the building layer.
bool devPanelSelectNext();
/// Moves the selection by whole cells when the spot is free and reports
/// the move; false when it is not.
bool devPanelMoveBy(int dx, int dy);
/// Turns the selection and reports it.
bool devPanelRotate();
/// Puts the selected decoration into storage.
bool devPanelStore();

}  // namespace TillKeep
