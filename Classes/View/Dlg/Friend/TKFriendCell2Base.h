/*
 * Declares the ten layout nodes a friend cell draws with and the button callbacks the layout can
 * reach. The nodes are filled in by name while the layout loads, and the cell keeps a reference to
 * each one until the destructor releases it. Subclasses must supply both click handlers, and they
 * read and change the nodes through the protected fields or the getters.
 */
#pragma once
// The binding of the friend cell's layout "friendcell2.ccbi": its members
// (retained while bound) and its two button callbacks.

#include "View/Dlg/TableViewExt/TKCellBase.h"
#include "engine2d.h"
#include "extensions.h"

namespace TillKeep {

class TKUrlSprite;

// Abstract because the two button handlers have no body here.
class TKFriendCell2Base : public TKCellBase {
 public:
  ~TKFriendCell2Base() override;
  bool onAssignCCBMemberVariable(engine2d::CCObject* target, const char* memberName,
                                 engine2d::CCNode* node) override;
  engine2d::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(
      engine2d::CCObject* target, const char* name) override;
  engine2d::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine2d::CCObject* target,
                                                           const char* name) override;
  // Declared virtual here rather than as an override, so subclasses may replace it.
  virtual engine2d::SEL_CallFuncN onResolveCCBCCCallFuncSelector(engine2d::CCObject* target,
                                                                 const char* name);
  // Bound to the layout's "OngofacebookClick" callback name; every concrete cell must handle it.
  virtual void OngofacebookClick(engine2d::CCObject* sender, unsigned int event) = 0;
  // Bound to the layout's "OngofriendClick" callback name.
  virtual void OngofriendClick(engine2d::CCObject* sender, unsigned int event) = 0;
  virtual void onGameFriendClick(engine2d::CCObject* sender, unsigned int event);

  // Getters return the stored pointer without adding a reference, and the result is null before
  // the layout binds that name.
  TKUrlSprite* getUserImage() const { return userImage; }
  engine2d::CCSprite* getGamefriendbg() const { return gamefriendbg; }
  engine2d::extension::CCControlButton* getGofriendBtn() const { return gofriendBtn; }
  engine2d::extension::CCControlButton* getGofacebookBtn() const { return gofacebookBtn; }
  engine2d::CCLabelTTF* getFriendName() const { return friendName; }
  engine2d::CCLabelTTF* getLevelNum() const { return levelNum; }
  engine2d::CCSprite* getStartSpr() const { return startSpr; }
  engine2d::CCSprite* getTipListSpr() const { return TipListSpr; }
  engine2d::CCSprite* getFriendInfoSp() const { return friendInfoSp; }
  engine2d::CCSprite* getAlreadyVisitSpr() const { return alreadyVisitSpr; }

 protected:
  TKUrlSprite* userImage = nullptr;
  engine2d::CCSprite* gamefriendbg = nullptr;
  engine2d::extension::CCControlButton* gofriendBtn = nullptr;
  engine2d::extension::CCControlButton* gofacebookBtn = nullptr;
  engine2d::CCLabelTTF* friendName = nullptr;
  engine2d::CCLabelTTF* levelNum = nullptr;
  engine2d::CCSprite* startSpr = nullptr;
  engine2d::CCSprite* TipListSpr = nullptr;
  engine2d::CCSprite* friendInfoSp = nullptr;
  engine2d::CCSprite* alreadyVisitSpr = nullptr;
};

}  // namespace TillKeep
