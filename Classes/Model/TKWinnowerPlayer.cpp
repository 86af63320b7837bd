/*
 * Copies the six shared values into a participant, from a player or from another participant;
 * count, state, time and flag stay unchanged, and a null source changes nothing.
 */
#include "Model/TKWinnowerPlayer.h"

#include "Model/TKPlayer.h"

namespace TillKeep {

void TKWinnowerPlayer::sendData(TKPlayer* player) {
  if (player == nullptr) {
    return;
  }
  gameuid = player->gameuid;
  facebookId = player->facebookId;
  snsName = player->snsName;
  displayName = player->displayName;
  level = player->level;
  reserveValue2 = player->reserveValue2;
}

void TKWinnowerPlayer::sendData(TKWinnowerPlayer* other) {
  if (other == nullptr) {
    return;
  }
  gameuid = other->gameuid;
  facebookId = other->facebookId;
  snsName = other->snsName;
  displayName = other->displayName;
  level = other->level;
  reserveValue2 = other->reserveValue2;
}

}  // namespace TillKeep
