/*
 * Draws one row of the friend selection list from the entry FriendSelectUI holds at that row. A
 * game player is shown with its head image and mark 3. A social-network dictionary is shown with a
 * default portrait, mark 4 and a picture fetched by its uid. The fetch is async, and m_waitingImg
 * tells the loaded callback whether the row still expects it. A tap selects the row's index in
 * FriendSelectUI unless the press was a scroll.
 */
#include "View/Dlg/Friend/FriendSelectItem.h"

#include <cstdio>

#include "Ext/TKTextureController.h"
#include "Ext/webimage/TKHeadImgNode.h"
#include "Ext/webimage/TKUrlImageCache.h"
#include "Model/TKPlayer.h"
#include "Util/UIUtil.h"
#include "View/Dlg/Friend/FriendSelectUI.h"
#include "View/Dlg/TKBindMember.h"

using namespace engine2d;
using namespace engine2d::extension;

namespace TillKeep {

namespace {

// The network's graph endpoint for public profile pictures.
const char kGraphEndpoint[] = "https://graph.facebook.com/";

// Sets the visibility of the layer's child with that tag; a missing layer or child is ignored.
void showMark(CCLayer* layer, int tag, bool visible) {
  if (CCNode* mark = layer != nullptr ? layer->getChildByTag(tag) : nullptr) {
    mark->setVisible(visible);
  }
}

// A tap on a row's button that was really a scroll of the list.
bool scrolled(CCObject* sender) {
  auto* button = dynamic_cast<CCControlButton*>(sender);
  // True only for a control button whose dragFarY is set, so any other sender counts as a tap.
  return button != nullptr && button->dragFarY;
}

}  // namespace

std::string FriendSelectItem::pictureUrl(const std::string& uid) {
  // The id goes into the path escaped, whatever the network sent.
  std::string escaped;
  // Each byte other than letters, digits and -_. becomes %XX in upper-case hex: "a b" gives
  // "a%20b". The four-byte buffer holds the percent sign, two digits and the terminator.
  for (unsigned char c : uid) {
    if (isalnum(c) || c == '-' || c == '_' || c == '.') {
      escaped += static_cast<char>(c);
    } else {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      escaped += hex;
    }
  }
  return std::string(kGraphEndpoint) + escaped + "/picture?type=square";
}

FriendSelectItem* FriendSelectItem::create() {
  auto* item = new FriendSelectItem();
  // A failed init deletes the object; on success it is returned autoreleased.
  if (!item->init()) {
    delete item;
    return nullptr;
  }
  item->autorelease();
  return item;
}

FriendSelectItem::FriendSelectItem() {
  m_headImgNode = TKHeadImgNode::create();
  CC_SAFE_RETAIN(m_headImgNode);
}

FriendSelectItem::~FriendSelectItem() {
  CC_SAFE_RELEASE(m_friendName);
  CC_SAFE_RELEASE(m_selectBtn);
  CC_SAFE_RELEASE(m_facebookFd);
  CC_SAFE_RELEASE(m_friendbg);
  CC_SAFE_RELEASE(m_spLayer);
  CC_SAFE_RELEASE(m_item);
  CC_SAFE_RELEASE(m_headImgNode);
}

bool FriendSelectItem::init() {
  if (!TKCellBase::init()) return false;
  readCcbiFile("friendSelectItem.ccbi");
  return true;
}

bool FriendSelectItem::onAssignCCBMemberVariable(CCObject* target, const char* memberName,
                                                 CCNode* node) {
  if (target != this || memberName == nullptr) return false;
  const std::string name = memberName;
  if (name == "m_friendName")
    bindRetainedMember(m_friendName, node);
  else if (name == "m_selectBtn")
    bindRetainedMember(m_selectBtn, node);
  else if (name == "m_facebookFd")
    bindRetainedMember(m_facebookFd, node);
  else if (name == "m_friendbg")
    bindRetainedMember(m_friendbg, node);
  else if (name == "m_spLayer")
    bindRetainedMember(m_spLayer, node);
  else
    return false;
  return true;
}

SEL_CCControlHandler FriendSelectItem::onResolveCCBCCControlSelector(CCObject* target,
                                                                     const char* name) {
  if (target != this || name == nullptr) return nullptr;
  if (std::string(name) == "onSelectBtn") return cccontrol_selector(FriendSelectItem::onSelectBtn);
  return nullptr;
}

SEL_MenuHandler FriendSelectItem::onResolveCCBCCMenuItemSelector(CCObject*, const char*) {
  return nullptr;
}

void FriendSelectItem::drawCell(int row) {
  TKCellBase::drawCell(row);
  // The row's content is refreshed each time the cell is drawn.
  update(row);
}

void FriendSelectItem::onCellHighlight(int) {}

void FriendSelectItem::update(int row) {
  // Cleared first, so a picture still loading for the old content is dropped unless this row
  // starts a new load.
  m_waitingImg = false;
  CCObject* item = FriendSelectUI::shared()->getCurSelectItemByIdx(row);
  // The new entry is retained before the old one is released, so passing the same entry again
  // keeps it alive.
  CC_SAFE_RETAIN(item);
  CC_SAFE_RELEASE(m_item);
  m_item = item;
  m_idx = row;
  if (auto* player = dynamic_cast<TKPlayer*>(item)) {
    if (m_headImgNode == nullptr) {
      m_headImgNode = TKHeadImgNode::create();
      CC_SAFE_RETAIN(m_headImgNode);
    }
    // The head image comes from the player's gameuid at 0.7 scale, and its frame follows isVip.
    if (m_friendbg != nullptr) m_headImgNode->initFriendCellHeadImg(m_friendbg, player->gameuid, 0.7f);
    if (m_facebookFd != nullptr) {
      m_headImgNode->initFriendCellHeadImgBg(m_facebookFd, player->isVip);
    }
    if (m_friendName != nullptr) {
      m_friendName->setString(FriendSelectUI::entryName(player).c_str());
    }
    showMark(m_spLayer, 3, true);
    showMark(m_spLayer, 4, false);
    return;
  }
  auto* social = dynamic_cast<CCDictionary*>(item);
  // An entry of neither type stops here, leaving the labels unchanged.
  if (social == nullptr) return;
  if (m_friendName != nullptr) {
    UIUtil::fitLabelText(m_friendName, FriendSelectUI::entryName(social), true);
  }
  if (m_friendbg != nullptr) {
    // The default portrait at 0.5 scale shows until a fetched picture replaces it at 1.2.
    if (CCSpriteFrame* frame =
            TKTextureController::shared()->createSpriteFrameTryFromSheet("DefaultPortrait.png")) {
      m_friendbg->setDisplayFrame(frame);
    }
    m_friendbg->setScale(0.5f);
  }
  auto* uid = dynamic_cast<CCString*>(social->objectForKey("uid"));
  // Without a uid no picture is fetched and the default portrait stays.
  if (uid != nullptr && uid->length() > 0) {
    m_imgUrl = pictureUrl(uid->getCString());
    m_waitingImg = true;
    TKUrlImageCache::shared()->loadImageAsync(
        m_imgUrl,
        CCCallFuncO::create(this, callfuncO_selector(FriendSelectItem::onUserImageLoaded), nullptr));
  }
  showMark(m_spLayer, 4, true);
  showMark(m_spLayer, 3, false);
}

void FriendSelectItem::onUserImageLoaded(CCObject* result) {
  if (!m_waitingImg) return;  // the row shows someone else now
  m_waitingImg = false;
  m_imgUrl.clear();
  // A result that is not a string, or a frame that cannot be made, keeps the default portrait.
  // Otherwise the picture is shown and m_facebookFd made visible.
  auto* file = dynamic_cast<CCString*>(result);
  if (file == nullptr || m_friendbg == nullptr) return;
  if (CCSpriteFrame* frame =
          TKTextureController::shared()->createSpriteFrameTryFromSheet(file->getCString())) {
    m_friendbg->setDisplayFrame(frame);
    m_friendbg->setScale(1.2f);
    if (m_facebookFd != nullptr) m_facebookFd->setVisible(true);
  }
}

void FriendSelectItem::onSelectBtn(CCObject* sender, unsigned int) {
  if (scrolled(sender)) return;
  FriendSelectUI::shared()->selectItemByIdx(m_idx);
}

}  // namespace TillKeep
