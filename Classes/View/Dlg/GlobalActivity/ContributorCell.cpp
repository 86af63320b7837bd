/*
 * A single row of a top-contributor list, filled from a layout file. The layout loader binds the
 * score label, name label and home button by name and resolves the button's handler. `drawCell`
 * passes the index to `mloadcell`, which reads that row of the controller's ranking and fills the
 * labels. The button visits that player's farm unless the press was part of a swipe, the row is
 * the active player, or that neighbor is already on screen.
 */
#include "View/Dlg/GlobalActivity/ContributorCell.h"

#include <string>

#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "Controller/TKGlobalActivityController.h"
#include "Model/TKPlayer.h"
#include "Util/CommUtil.h"
#include "Util/UIUtil.h"
#include "View/Dlg/TKBindMember.h"

namespace TillKeep {

using namespace engine2d;
using namespace engine2d::extension;

namespace {

// Returns "" when the row is null or the key is missing or not a string, so callers need no null
// checks.
std::string field(CCDictionary* row, const char* key) {
  auto* value = row != nullptr ? dynamic_cast<CCString*>(row->objectForKey(key)) : nullptr;
  return value != nullptr ? value->getCString() : "";
}

}  // namespace

// If `init` fails, the half-built cell is deleted rather than autoreleased, and null is returned.
ContributorCell* ContributorCell::create() {
  auto* cell = new ContributorCell();
  if (!cell->init()) {
    delete cell;
    return nullptr;
  }
  cell->autorelease();
  return cell;
}

// Releases the three nodes bound from the layout file.
ContributorCell::~ContributorCell() {
  CC_SAFE_RELEASE(m_contributeNum);
  CC_SAFE_RELEASE(m_contributorName);
  CC_SAFE_RELEASE(m_goContributorHomeBtn);
}

bool ContributorCell::init() {
  if (!TKCellBase::init()) return false;
  readCcbiFile("contributorCell.ccbi");
  return true;
}

bool ContributorCell::onAssignCCBMemberVariable(CCObject* target, const char* memberName,
                                                CCNode* node) {
  // Claims only names addressed to this cell; returning false leaves other names to the loader.
  if (target != this || memberName == nullptr) return false;
  const std::string name = memberName;
  if (name == "m_contributeNum") return bindTypedMember(m_contributeNum, node);
  if (name == "m_contributorName") return bindTypedMember(m_contributorName, node);
  if (name == "m_goContributorHomeBtn") return bindTypedMember(m_goContributorHomeBtn, node);
  return false;
}

SEL_CCControlHandler ContributorCell::onResolveCCBCCControlSelector(CCObject* target,
                                                                   const char* name) {
  if (target != this || name == nullptr) return nullptr;
  if (std::string(name) == "onGoContributorHomeBtn") {
    return cccontrol_selector(ContributorCell::onGoContributorHomeBtn);
  }
  return nullptr;
}

void ContributorCell::drawCell(int index) {
  TKCellBase::drawCell(index);
  mloadcell(index);
}

void ContributorCell::mloadcell(int index) {
  m_index = index;
  CCArray* rows = TKGlobalActivityController::shared()->getRankRows();
  m_row = nullptr;
  // An index outside the ranking leaves `m_row` null, so both labels are filled with "".
  if (rows != nullptr && index >= 0 && static_cast<unsigned int>(index) < rows->count()) {
    m_row = dynamic_cast<CCDictionary*>(rows->objectAtIndex(index));
  }
  if (m_contributeNum != nullptr) UIUtil::fitLabelText(m_contributeNum, field(m_row, "score"), true);
  std::string name = field(m_row, "nickName");
  // A row without a nickname shows its game id in its place.
  if (name.empty()) name = field(m_row, "gameuid");
  if (m_contributorName != nullptr) UIUtil::fitLabelText(m_contributorName, name, true);
}

void ContributorCell::onGoContributorHomeBtn(CCObject* sender, unsigned int) {
  auto* button = dynamic_cast<CCControlButton*>(sender);
  if (button != nullptr && button->dragFarX) return;  // the list was swiped
  const std::string gameuid = field(m_row, "gameuid");
  if (gameuid.empty()) return;
  // An id that reads as 0, or the player's own id, triggers no visit.
  const int id = CommUtil::toInt(gameuid.c_str());
  TKPlayer* me = TKGameObjectManager::shared()->getActivePlayer();
  if (id == 0 || (me != nullptr && id == me->gameuid)) return;
  // Nor the friend's farm already on screen.
  TKGameController* game = TKGameController::shared();
  // No visit is sent when the neighbor already shown has this id.
  if (game->getNeighbor() != nullptr && game->getNeighbor()->gameuid == id) return;
  game->visitNeighbor(id, "", false);
}

}  // namespace TillKeep
