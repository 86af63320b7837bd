/*
 * One row cell of the animal-mate ranking table. drawCell looks up the row at its index in the
 * controller's getMateRankRows, keeps it retained in m_row, and fills the rank, name, level, score
 * and head image. The player's own row shows getMateMyScore and the player's own head. Pressing a
 * row (onCellHighlight) records its gameuid in m_uid and toggles a visit layer, first hiding that
 * layer in every sibling cell so only one shows at a time. Both buttons call visit, which goes to
 * that player's farm unless the uid is 0 or the player's own.
 */
#include "View/Dlg/GlobalActivity/TKMateScoreItem.h"

#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "Controller/TKGlobalActivityController.h"
#include "Ext/TKLocalization.h"
#include "Ext/webimage/TKHeadImgNode.h"
#include "Model/TKPlayer.h"
#include "Util/CommUtil.h"
#include "Util/UIUtil.h"
#include "View/Dlg/TKBindMember.h"

namespace TillKeep {

using namespace engine2d;
using namespace engine2d::extension;

namespace {
// Tag given to the visit layer whenever this cell shows or hides it.
constexpr int kVisitTag = 999;

// Returns an empty string for a null row, a missing key or a value that is not a CCString.
std::string field(CCDictionary* row, const char* key) {
  auto* value = row != nullptr ? dynamic_cast<CCString*>(row->objectForKey(key)) : nullptr;
  return value != nullptr ? value->getCString() : "";
}

void cut(CCLabelTTF* label, const std::string& value) {
  if (label != nullptr) UIUtil::fitLabelText(label, value, true);
}

// 0 when there is no active player; mloadcell also checks uid != 0, so a row without a gameuid is
// never taken as the player's own.
int myGameuid() {
  TKPlayer* me = TKGameObjectManager::shared()->getActivePlayer();
  return me != nullptr ? me->gameuid : 0;
}
}  // namespace

TKMateScoreItem* TKMateScoreItem::create() {
  auto* cell = new TKMateScoreItem();
  if (!cell->init()) {
    delete cell;
    return nullptr;
  }
  cell->autorelease();
  return cell;
}

// The head node is made once per cell and retained until the destructor; later code checks it for
// null in case creation failed.
TKMateScoreItem::TKMateScoreItem() {
  m_head = TKHeadImgNode::create();
  if (m_head != nullptr) m_head->retain();
}

TKMateScoreItem::~TKMateScoreItem() {
  CC_SAFE_RELEASE(m_row);
  CC_SAFE_RELEASE(m_head);
  for (CCObject* member : std::initializer_list<CCObject*>{
           m_numTxt, m_nameTxt, m_levelTxt, m_scoreTxt, m_isVisitTxt, m_bg2, m_pPortraitImage,
           lifeFriendbg, m_visitLayer, m_visitBtn, m_goFriendHomeBtn}) {
    CC_SAFE_RELEASE(member);
  }
}

bool TKMateScoreItem::init() {
  if (!TKCellBase::init()) return false;
  readCcbiFile("mateScoreItem.ccbi");
  // Every cell starts with its visit layer hidden; only a press shows it.
  if (m_visitLayer != nullptr) m_visitLayer->setVisible(false);
  return true;
}

bool TKMateScoreItem::onAssignCCBMemberVariable(CCObject* target, const char* memberName,
                                                CCNode* node) {
  if (target != this || memberName == nullptr) return false;
  const std::string name = memberName;
  if (name == "m_numTxt") return bindTypedMember(m_numTxt, node);
  if (name == "m_nameTxt") return bindTypedMember(m_nameTxt, node);
  if (name == "m_levelTxt") return bindTypedMember(m_levelTxt, node);
  if (name == "m_scoreTxt") return bindTypedMember(m_scoreTxt, node);
  if (name == "m_isVisitTxt") return bindTypedMember(m_isVisitTxt, node);
  if (name == "m_bg2") return bindTypedMember(m_bg2, node);
  if (name == "m_pPortraitImage") return bindTypedMember(m_pPortraitImage, node);
  if (name == "lifeFriendbg") return bindTypedMember(lifeFriendbg, node);
  if (name == "m_visitLayer") return bindTypedMember(m_visitLayer, node);
  if (name == "m_visitBtn") return bindTypedMember(m_visitBtn, node);
  if (name == "m_goFriendHomeBtn") return bindTypedMember(m_goFriendHomeBtn, node);
  return false;
}

SEL_CCControlHandler TKMateScoreItem::onResolveCCBCCControlSelector(CCObject* target,
                                                                   const char* name) {
  if (target != this || name == nullptr) return nullptr;
  const std::string n = name;
  if (n == "onMateImageClick") return cccontrol_selector(TKMateScoreItem::onMateImageClick);
  if (n == "onGoFriendHomeClick") return cccontrol_selector(TKMateScoreItem::onGoFriendHomeClick);
  return nullptr;
}

void TKMateScoreItem::drawCell(int index) {
  TKCellBase::drawCell(index);
  mloadcell(index);
}

void TKMateScoreItem::mloadcell(int index) {
  // Reset on each draw, so the name colour never depends on what the cell showed before.
  if (m_nameTxt != nullptr) m_nameTxt->setColor(ccc3(78, 35, 1));
  m_index = index;
  TKGlobalActivityController* state = TKGlobalActivityController::shared();
  CCArray* rows = state->getMateRankRows();
  CCDictionary* row = nullptr;
  // An out-of-range index or a non-dictionary entry leaves row null, and every field then reads as
  // empty.
  if (rows != nullptr && index >= 0 && static_cast<unsigned int>(index) < rows->count()) {
    row = dynamic_cast<CCDictionary*>(rows->objectAtIndex(index));
  }
  // Retains the new row before releasing the old one, so drawing the same row again cannot free it
  // in between.
  if (row != nullptr) row->retain();
  CC_SAFE_RELEASE(m_row);
  m_row = row;
  cut(m_scoreTxt, field(row, "score"));
  std::string name = field(row, "nickName");
  // Rows without a nickname show their gameuid as the name.
  if (name.empty()) name = field(row, "gameuid");
  cut(m_nameTxt, name);
  cut(m_numTxt, field(row, "rank"));
  cut(m_levelTxt, field(row, "level"));
  if (m_isVisitTxt != nullptr) {
    UIUtil::fitLabelText(m_isVisitTxt,
                         TKLocalization::sharedLocalization()->getRawText("visitFriendButton"), true);
  }
  // E.g. a row whose gameuid equals the active player's has its server score replaced by
  // getMateMyScore and gets the player's own head image.
  const int uid = CommUtil::toInt(field(row, "gameuid").c_str());
  if (uid != 0 && uid == myGameuid()) {
    cut(m_scoreTxt, CommUtil::int2String(state->getMateMyScore()));
    if (m_head != nullptr) {
      m_head->initHeadImg(m_pPortraitImage, 0.5f);
      m_head->initHeadImgBg(lifeFriendbg);
    }
  } else if (m_head != nullptr) {
    m_head->initFriendCellHeadImg(m_pPortraitImage, uid, 0.5f);
    m_head->initFriendCellHeadImgBg(lifeFriendbg, CommUtil::toInt(field(row, "isvip").c_str()));
  }
  // While the background is visible, every redraw hides the visit layer, so a reused cell never
  // keeps an earlier row's open visit layer.
  if (m_bg2 != nullptr && m_bg2->isVisible() && m_visitLayer != nullptr) {
    m_visitLayer->setVisible(false);
    m_visitLayer->setTag(kVisitTag);
  }
}

// Walks the cell's parent's children and hides the visit layer of each TKMateScoreItem there,
// including this cell.
void TKMateScoreItem::removeAllVisitImg(CCNode* cell) {
  CCNode* parent = cell != nullptr ? cell->getParent() : nullptr;
  if (parent == nullptr || parent->getChildren() == nullptr) return;
  CCObject* child = nullptr;
  CCARRAY_FOREACH(parent->getChildren(), child) {
    auto* other = dynamic_cast<TKMateScoreItem*>(child);
    if (other != nullptr && other->m_visitLayer != nullptr && other->m_visitLayer->isVisible()) {
      other->m_visitLayer->setVisible(false);
    }
  }
}

// Trace for another player's row with m_bg2 visible: the first press hides the siblings' layers,
// shows this one and disables the button; the second press finds the layer visible and enables the
// button. The own row only ever disables the button and hides the layer.
void TKMateScoreItem::onCellHighlight(int) {
  m_uid = CommUtil::toInt(field(m_row, "gameuid").c_str());
  const bool bg = m_bg2 != nullptr && m_bg2->isVisible();
  if (m_uid == myGameuid()) {
    if (m_visitBtn != nullptr) m_visitBtn->setEnabled(false);
    if (bg) {
      removeAllVisitImg(this);
      if (m_visitLayer != nullptr) {
        m_visitLayer->setVisible(false);
        m_visitLayer->setTag(kVisitTag);
      }
    }
    return;
  }
  if (m_visitLayer != nullptr && m_visitLayer->isVisible()) {
    if (m_visitBtn != nullptr) m_visitBtn->setEnabled(true);
    return;
  }
  if (!bg) return;
  removeAllVisitImg(this);
  if (m_visitLayer != nullptr) {
    m_visitLayer->setVisible(true);
    m_visitLayer->setTag(kVisitTag);
  }
  if (m_visitBtn != nullptr) m_visitBtn->setEnabled(false);
}

void TKMateScoreItem::visit() {
  // Never the player's own farm, nor a row not pressed yet.
  if (m_uid == 0 || m_uid == myGameuid()) return;
  TKGameController::shared()->visitNeighbor(m_uid, "", false);
}

// Both buttons share visit, so the same uid checks apply to each.
void TKMateScoreItem::onMateImageClick(CCObject*, unsigned int) { visit(); }

void TKMateScoreItem::onGoFriendHomeClick(CCObject*, unsigned int) { visit(); }

}  // namespace TillKeep
