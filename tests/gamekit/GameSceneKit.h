#pragma once
// The game scene in tests: the real scene (TKGameScene::scene()) with its
// stage, viewport and interface layer, plus the containers the HUD and the
// dialogs add to it (2100 and 2300 in the interface layer; 2401 to 2404 and
// 2467 in the popup layer). The scene is not running until a test runs it
// on the director. Tests that draw their own scene register its nodes as
// the game's containers with setContainer.

#include <vector>

#include "Ext/TKViewport.h"
#include "View/Layer/TKGameIsoStageLayer.h"
#include "View/Layer/TKGameUILayer.h"
#include "View/Scene/TKGameScene.h"

namespace gamekit {

/// True once the game's own scene is made (the first call below makes it,
/// with a GL view when there is none).
bool gameSceneMade();
/// The game scene layer (tag 88888) of the game's own scene.
TillKeep::TKGameScene* gameSceneLayer();
/// The real stage, viewport and interface layer of that scene.
TillKeep::TKGameIsoStageLayer* isoStage();
TillKeep::TKViewport* viewport();
TillKeep::TKGameUILayer* uiLayer();

/// Takes every view off the building layer and the movable layer; the
/// stage leaves move mode without reporting a move.
void resetIsoStage();
/// Reads the game's configuration anew on its next use. The world a test
/// showed on the game scene's stage goes first: its views, like the game's,
/// point at configuration rows without holding them, which is sound in the
/// game (it reads its configuration once per run) but not across a test's
/// fresh read, where a view of the last test still on the stage would read
/// freed rows when the next login takes it off.
void purgeConfiguration();
/// Sets the stage's visible and lazy-skin rectangles (until it is drawn).
void setIsoStageViewPorts(const engine2d::CCRect& viewPort, const engine2d::CCRect& initViewPort);
/// The stage's out-of-grid list, in order.
std::vector<TillKeep::TKIsoEntity*> outTileObjects();

/// Gives the viewport a map of `mapSize` at zoom `zoom` (as seen through
/// getMapSize) and sets the stage's scale to it.
void setViewportMap(const engine2d::CCSize& mapSize, float zoom);
/// Stops the viewport's motion; zoom back to 1 on a map of 2000 x 1000.
void resetViewport();

/// Makes the game's scene anew (in the current GL context), with empty
/// loot, cursor, animation and movable layers, the stage and the UI layer
/// at the origin with scale 1, on the director's current scheduler and
/// action manager.
void resetGameScene();

/// Makes `node` the container of that number for UIUtil: the scene `node`
/// is in becomes the game scene, and `node` moves under the layers that
/// lead to that number (plain nodes at the origin, so it stays where it is
/// drawn).
void setContainer(int tag, engine2d::CCNode* node);
/// The game's own scene is the game scene again.
void resetContainers();
/// Makes `scene` the game scene (retained; null: the game's own).
void useGameScene(engine2d::CCScene* scene);

}  // namespace gamekit
