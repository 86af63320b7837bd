#pragma once
// Test doubles of what the decorations, obstacles and expansion hand work to
// before it exists: the winnower dialog (a modal popup over the test layout
// "ui_test_dialog.ccbi"), the feature guide's arrow, the winnower's state and
// the animals called to play. Every call is recorded in the feature log
// ("TKIsoPet::runToPlay(230200,7)", ...).

#include <string>

#include "engine2d.h"

namespace TillKeep {
class TKIsoPet;
}

namespace gamekit {

/// A roaming zoo animal of `itemId` at cell (x, y) that records the calls to
/// play ("TKIsoPet::runToPlay(230200,7)").
TillKeep::TKIsoPet* playingAnimal(int itemId, int x, int y);
/// The animal manager's own animals become these (null: none).
void setPlayingAnimals(engine2d::CCArray* animals);
/// Closes the dialogs shown and empties the animals.
void resetDecoDialogs();

}  // namespace gamekit
