#pragma once
// Test double of the game scene: the scene, its root layer (tag 88888), the
// stage double (tag 1000, with the layers 1100 to 1500) and a UI layer (tag
// 2000) with the popup layer 2400 (holding 2401 to 2404 and 2467), the loot
// layers 2500 and 2501, the cursor layer 2600 and the layers 2100 and 2300.
// The scene is not running until a test runs it on the director.

#include "View/Layer/TKGameScene.h"
#include "View/Layer/TKGameUILayer.h"

namespace gamekit {
TillKeep::TKGameUILayer* uiLayer();
/// Empties the loot, cursor, animation and movable layers, puts the stage
/// and the UI layer back at the origin with scale 1, and detaches the scene
/// from its parent's running state (stops every action in it).
void resetGameScene();

/// Makes `node` the container of that number for UIUtil: the scene `node`
/// is in becomes the game scene, and `node` moves under the layers that
/// lead to that number (plain nodes at the origin, so it stays where it is
/// drawn). A test that draws its own scene uses this instead of the scene
/// above. `node` must be in a scene, and not be the scene itself.
void setContainer(int tag, engine2d::CCNode* node);
/// The scene above is the game scene again.
void resetContainers();
/// Makes `scene` the game scene (retained; null: the scene above).
void useGameScene(engine2d::CCScene* scene);
}  // namespace gamekit
