/*
 * Draws one cell of the breeding candidates' round list from the panel's current data. update(row)
 * reads the row's dictionary from TKPetChoosePanel::shared(). It shows the friend markers for
 * "Friend" entries, then takes the animal id from the friend's feed info or from the own animal's
 * row. Finally it sets and scales the picture and records the row in mIndex, which the panel reads
 * when a drag starts.
 */
#include "View/Dlg/PetChoose/TKPetChooseItem.h"

#include <algorithm>
#include <string>

#include "Ext/TKTextureController.h"
#include "Model/TKModelRows.h"
#include "Model/TKNewAnimal.h"
#include "View/Dlg/PetChoose/TKPetChoosePanel.h"
#include "View/Dlg/TKBindMember.h"

namespace TillKeep {

using namespace engine2d;

// Returns an autoreleased cell, or nullptr when the layout cannot be read.
TKPetChooseItem* TKPetChooseItem::create() {
  auto* cell = new TKPetChooseItem();
  if (!cell->init()) {
    delete cell;
    return nullptr;
  }
  cell->autorelease();
  return cell;
}

TKPetChooseItem::~TKPetChooseItem() {
  CC_SAFE_RELEASE(m_picture);
  CC_SAFE_RELEASE(m_pUserImg2);
  CC_SAFE_RELEASE(m_pUser2);
}

bool TKPetChooseItem::init() {
  return TKCellBase::init() && readCcbiFile("animalchooseItem.ccbi");
}

bool TKPetChooseItem::onAssignCCBMemberVariable(CCObject* target, const char* memberName,
                                                CCNode* node) {
  if (target != this || memberName == nullptr) return false;
  const std::string name = memberName;
  if (name == "m_picture") return bindTypedMember(m_picture, node);
  if (name == "m_pUserImg2") return bindTypedMember(m_pUserImg2, node);
  if (name == "m_pUser2") return bindTypedMember(m_pUser2, node);
  return false;
}

void TKPetChooseItem::update(int row) {
  CCArray* data = TKPetChoosePanel::shared()->getCurData();
  // Rows outside the current data leave the cell as drawn before, and mIndex unchanged.
  if (data == nullptr || row < 0 || row >= static_cast<int>(data->count())) return;
  auto* entry = dynamic_cast<CCDictionary*>(data->objectAtIndex(static_cast<unsigned int>(row)));
  if (entry == nullptr) return;
  auto* type = dynamic_cast<CCString*>(entry->objectForKey("type"));
  const bool friends = type != nullptr && std::string(type->getCString()) == "Friend";
  if (m_pUser2 != nullptr) m_pUser2->setVisible(friends);
  if (m_pUserImg2 != nullptr) m_pUserImg2->setVisible(friends);
  std::string id;
  // A friend's id is the feed info's text before the first ':'. A feed with no colon is taken
  // whole.
  if (friends) {
    auto* record = dynamic_cast<CCDictionary*>(entry->objectForKey("message"));
    auto* feed = record != nullptr ? dynamic_cast<CCString*>(record->objectForKey("feed_info"))
                                   : nullptr;
    if (feed == nullptr) return;
    const std::string text = feed->getCString();
    id = text.substr(0, text.find(':'));
  } else {
    auto* model = dynamic_cast<TKNewAnimal*>(entry->objectForKey("message"));
    if (model == nullptr) return;
    id = std::to_string(TKModelRows::idOf(model->animalRow));
  }
  // The index is set only after a valid id is found, so a row that fails earlier keeps the old
  // index.
  mIndex = row;
  if (m_picture == nullptr) return;
  const std::string frame = id + ".png";
  // A picture that is missing leaves the one shown before.
  if (CCSpriteFrame* f = TKTextureController::shared()->createSpriteFrameTryFromSheet(frame.c_str())) {
    m_picture->setDisplayFrame(f);
  }
  const CCSize size = m_picture->getContentSize();
  const float side = std::max(size.width, size.height);
  // Fits the picture into 110 units on its longer side. For example, a 220 by 150 picture scales
  // by 0.5, and one of 100 by 90 stays at 1.
  m_picture->setScale(side >= 110 ? 110 / side : 1.0f);
}

}  // namespace TillKeep
