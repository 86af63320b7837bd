#pragma once
// What the model code asks of the running game, in one place: the active
// player, whether a friend's farm is shown, and the nested dictionaries of
// server replies.

#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "engine2d.h"

namespace TillKeep {

class TKPlayer;

namespace modelcontext {

/// The player of the farm on screen (the friend while visiting).
inline TKPlayer* activePlayer() { return TKGameObjectManager::shared()->getActivePlayer(); }

/// Whether a friend's farm is shown.
inline bool isVisiting() { return TKGameController::shared()->isVisitFriendHome(); }

/// The dictionary under `key`; null when `dict` is null or the value is not
/// a dictionary.
inline engine2d::CCDictionary* dictAt(engine2d::CCDictionary* dict, const char* key) {
  return dict == nullptr ? nullptr : dynamic_cast<engine2d::CCDictionary*>(dict->objectForKey(key));
}

}  // namespace modelcontext
}  // namespace TillKeep
