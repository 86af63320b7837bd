/*
 * Fills a sprite with a player's picture. Each init method scales the sprite, shows the default
 * picture at once and cancels this node's pending load. It then picks a URL (icon picture,
 * social-network picture or nearby photo) and asks the shared URL image cache to load it. When the
 * cache calls back, putPicture swaps in the stored file's frame and rescales it to a fixed width.
 * The node retains its target sprite and player, and m_url names the one load still in flight.
 */
#include "Ext/webimage/TKHeadImgNode.h"

#include <cstdlib>

#include "Controller/TKGameObjectManager.h"
#include "Ext/TKTextureController.h"
#include "Ext/webimage/TKUrlImageCache.h"
#include "Model/TKGameSession.h"
#include "Model/TKPlayer.h"
#include "Model/Vip/TKGameVip.h"
#include "Util/CommUtil.h"
#include "Util/Conf/TKStaticData.h"

using namespace engine2d;
using namespace engine2d::extension;

namespace TillKeep {

namespace {
const char* const kDefaultPicture = "defaultUserImg.png";
const char* const kNpcPicture = "npc_head_img.png";
const char* const kVipFrame = "gamefriendVipbg.png";
const char* const kOrdinaryFrame = "ordinaryFd.png";
}  // namespace

TKHeadImgNode* TKHeadImgNode::create() {
  TKHeadImgNode* node = new TKHeadImgNode();
  if (node->init()) {
    node->autorelease();
    return node;
  }
  delete node;
  return nullptr;
}

TKHeadImgNode::~TKHeadImgNode() {
  CC_SAFE_RELEASE(m_targetSprite);
  CC_SAFE_RELEASE(m_player);
}

bool TKHeadImgNode::init() {
  if (!CCNode::init()) return false;
  m_url.clear();
  m_baseScale = 0;
  return true;
}

// Retains before releasing, so passing the sprite already held does not free it in between.
void TKHeadImgNode::setTarget(CCSprite* sprite) {
  CC_SAFE_RETAIN(sprite);
  CC_SAFE_RELEASE(m_targetSprite);
  m_targetSprite = sprite;
}

void TKHeadImgNode::setPlayer(TKPlayer* player) {
  CC_SAFE_RETAIN(player);
  CC_SAFE_RELEASE(m_player);
  m_player = player;
}

void TKHeadImgNode::showFrame(CCSprite* sprite, const char* name) {
  if (sprite == nullptr) return;
  CCSpriteFrame* frame = TKTextureController::shared()->createSpriteFrameTryFromSheet(name);
  if (frame != nullptr) sprite->setDisplayFrame(frame);
}

// With no pending URL there is nothing to cancel, and the cache is not asked.
void TKHeadImgNode::withdrawLoad() {
  if (m_url.empty()) return;
  TKUrlImageCache::shared()->cancelImageLoad(m_url, this);
  m_url.clear();
}

// m_url is set first so withdrawLoad can cancel this request; putPicture clears it when the
// picture arrives.
void TKHeadImgNode::startLoad(const std::string& url, SEL_CallFuncO selector) {
  m_url = url;
  TKUrlImageCache::shared()->loadImageAsync(url, CCCallFuncO::create(this, selector, nullptr));
}

// m_baseScale is stored before any load starts because putPicture multiplies it; until a picture
// arrives the default one stays visible.
void TKHeadImgNode::initHeadImg(CCSprite* sprite, float scale) {
  m_baseScale = scale;
  if (sprite != nullptr) sprite->setScale(scale);
  showFrame(sprite, kDefaultPicture);
  setTarget(sprite);
  withdrawLoad();
  showHeadImg();
}

void TKHeadImgNode::initFriendCellHeadImg(CCSprite* sprite, TKPlayer* player, float scale) {
  m_baseScale = scale;
  if (sprite != nullptr) sprite->setScale(scale);
  showFrame(sprite, kDefaultPicture);
  setTarget(sprite);
  setPlayer(player);
  withdrawLoad();
  showCellHeadImg();
}

// The NPC id gets its fixed picture without any lookup. Otherwise the player is the active player
// when the ids match, else the session's album player; a player not found is passed on as null,
// which ends in the default picture.
void TKHeadImgNode::initFriendCellHeadImg(CCSprite* sprite, int playerId, float scale) {
  if (sprite != nullptr) sprite->setScale(scale);
  showFrame(sprite, kDefaultPicture);
  if (playerId == kNpcPlayerId) {
    showFrame(sprite, kNpcPicture);
    return;
  }
  TKGameObjectManager* manager = TKGameObjectManager::shared();
  TKPlayer* active = manager->getActivePlayer();
  TKPlayer* player = nullptr;
  if (active != nullptr && active->gameuid == playerId) {
    player = active;
  } else if (TKGameSession* session = manager->getSession()) {
    player = session->getAlbumPlayer(playerId);
  }
  initFriendCellHeadImg(sprite, player, scale);
}

void TKHeadImgNode::initHeadImgUrl(CCSprite* sprite, const std::string& url, float scale) {
  m_baseScale = scale;
  if (sprite != nullptr) sprite->setScale(scale);
  showFrame(sprite, kDefaultPicture);
  // An empty URL keeps the default picture and leaves the stored target and any pending load as
  // they were.
  if (url.empty()) return;
  setTarget(sprite);
  withdrawLoad();
  startLoad(url, callfuncO_selector(TKHeadImgNode::onMyHeadImgLoaded));
}

void TKHeadImgNode::showHeadImg() {
  TKPlayer* player = TKGameObjectManager::shared()->getActivePlayer();
  if (player == nullptr) return;
  const int index = player->getIconIndex();
  if (index >= 0) {
    startLoad(player->getHeadImgUrl(index), callfuncO_selector(TKHeadImgNode::onMyHeadImgLoaded));
    return;
  }
  const std::string storedId = TKStaticData::shared()->getFacebookUid();
  if (player->facebookId.size() < 2 && storedId.size() < 2) {
    showFrame(m_targetSprite, kDefaultPicture);
    return;
  }
  // Copied only into an empty id: a one-character player id is not replaced by the stored id and
  // falls to the default picture below.
  if (storedId.size() > 1 && player->facebookId.empty()) player->facebookId = storedId;
  if (player->facebookId.size() < 2) {
    showFrame(m_targetSprite, kDefaultPicture);
    return;
  }
  startLoad(player->getFacebookPictureUrl(), callfuncO_selector(TKHeadImgNode::onFBImageLoaded));
}

// Tries sources in order: the NPC picture, the icon picture, a social-network URL of at least two
// characters, a nearby photo only while the friend list tab is 2, and otherwise the default
// picture.
void TKHeadImgNode::showCellHeadImg() {
  if (m_targetSprite == nullptr) return;
  if (m_player == nullptr) {
    showFrame(m_targetSprite, kDefaultPicture);
    return;
  }
  if (m_player->gameuid == kNpcPlayerId) {
    showFrame(m_targetSprite, kNpcPicture);
    return;
  }
  const int index = m_player->getIconIndex();
  if (index >= 0) {
    startLoad(m_player->getHeadImgUrl(index),
              callfuncO_selector(TKHeadImgNode::onMyHeadImgLoaded));
    return;
  }
  const std::string pictureUrl = m_player->getFacebookPictureUrl();
  if (pictureUrl.size() >= 2) {
    startLoad(pictureUrl, callfuncO_selector(TKHeadImgNode::onFBImageLoaded));
    return;
  }
  TKGameSession* session = TKGameObjectManager::shared()->getSession();
  const std::string& photo = m_player->photoIndex;
  if (session != nullptr && session->friendListTab == 2 && !photo.empty() && photo != "null") {
    // photoIndex splits at the first colon: "3:7" gives size 3 and version "7", while "3" without
    // a colon gives size 3 and an empty version, since substr(0, npos) takes the whole string.
    const size_t colon = photo.find(':');
    const int size = CommUtil::toInt(photo.substr(0, colon));
    const std::string version = colon == std::string::npos ? "" : photo.substr(colon + 1);
    startLoad(m_player->getNearHeadImgUrl(size, version),
              callfuncO_selector(TKHeadImgNode::onMyHeadImgLoaded));
    return;
  }
  showFrame(m_targetSprite, kDefaultPicture);
}

// Only a CCString path is accepted; anything else returns with m_url still set. The new scale fits
// the frame's pixel width to widthFactor: with base scale 0.5, a 180 px frame and factor 90, the
// scale is 0.5 × 90 / 180 = 0.25.
void TKHeadImgNode::putPicture(CCObject* object, float widthFactor) {
  CCString* path = dynamic_cast<CCString*>(object);
  if (path == nullptr) return;
  if (m_targetSprite != nullptr) {
    CCSpriteFrame* frame =
        TKTextureController::shared()->createSpriteFrameTryFromSheet(path->getCString());
    // A stored file that makes no frame leaves the default picture.
    const float w = frame != nullptr ? frame->getOriginalSizeInPixels().width : 0;
    if (w > 0) {
      m_targetSprite->setDisplayFrame(frame);
      m_targetSprite->setScale(m_baseScale * (widthFactor / w));
    }
  }
  m_url.clear();
}

void TKHeadImgNode::onMyHeadImgLoaded(CCObject* object) { putPicture(object, 90.0f); }

// Social-network pictures are fitted to 85 units (50 × 1.7) instead of 90.
void TKHeadImgNode::onFBImageLoaded(CCObject* object) { putPicture(object, 50.0f * 1.7f); }

bool TKHeadImgNode::activePlayerIsVip() {
  TKGameSession* session = TKGameObjectManager::shared()->getSession();
  return session != nullptr && session->vip != nullptr && session->vip->isVip();
}

void TKHeadImgNode::initHeadImgBg(CCSprite* sprite) {
  showFrame(sprite, activePlayerIsVip() ? kVipFrame : kOrdinaryFrame);
}

// Only a flag of exactly 1 selects the VIP frame; any other value gives the ordinary one.
void TKHeadImgNode::initFriendCellHeadImgBg(CCSprite* sprite, int vipFlag) {
  showFrame(sprite, vipFlag == 1 ? kVipFrame : kOrdinaryFrame);
}

// A missing frame leaves the nine-slice sprite untouched; the insets and size are applied only
// together with a new frame.
void TKHeadImgNode::initHeadImg9Bg(CCScale9Sprite* sprite) {
  if (sprite == nullptr) return;
  CCSpriteFrame* frame = TKTextureController::shared()->createSpriteFrameTryFromSheet(
      activePlayerIsVip() ? kVipFrame : kOrdinaryFrame);
  if (frame == nullptr) return;
  sprite->setSpriteFrame(frame);
  sprite->setInsetLeft(47);
  sprite->setInsetTop(49);
  sprite->setInsetRight(47);
  sprite->setInsetBottom(50);
  sprite->setPreferredSize(CCSize(140, 147));
}

}  // namespace TillKeep
