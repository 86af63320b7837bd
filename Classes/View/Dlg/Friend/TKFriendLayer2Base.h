/*
 * Declares the base of the friend bar: the nodes its layout fills in, kept as protected members
 * for the subclass, plus the hooks that fill them and release them. Every member starts null and
 * stays null if the layout never names it. The layout loader binds members while it reads the
 * file, and the destructor releases them, so a subclass sees them filled only after the layout has
 * been read.
 */
#pragma once
// The binding of the friend bar's layout "frienddlg2.ccbi": the members the
// layout names, each retained while bound. Only members whose target is the
// bar itself are bound.

#include "View/Dlg/TKPopup.h"
#include "engine2d.h"
#include "extensions.h"

namespace TillKeep {

// Holds only the bound nodes and the binding hooks; tabs, lists and touches belong to
// TKFriendLayer2.
class TKFriendLayer2Base : public TKPopup {
 public:
  // Releases every member that binding retained.
  ~TKFriendLayer2Base() override;
  // Takes a node named by the layout into the member of the same name, and returns true only when
  // it did.
  bool onAssignCCBMemberVariable(engine2d::CCObject* target, const char* memberName,
                                 engine2d::CCNode* node) override;
  // Returns null for every name, since the bar binds no call-func callbacks.
  engine2d::SEL_CallFuncN onResolveCCBCCCallFuncSelector(engine2d::CCObject* target,
                                                         const char* name) override;

  /// The add-friend button (the HUD enables it when it shows the bar).
  engine2d::extension::CCControlButton* getAddFriendBtn() const { return addFriendBtn; }

 protected:
  engine2d::extension::CCScale9Sprite* bgFriendDlg = nullptr;
  engine2d::extension::CCScale9Sprite* bgTwoFriendDlg = nullptr;
  engine2d::extension::CCScale9Sprite* friendcellbg = nullptr;
  engine2d::extension::CCScale9Sprite* nearbg = nullptr;
  // Of all the members, only addFriendBtn has a public getter; the others are reached only by
  // subclasses.
  engine2d::extension::CCControlButton* addFriendBtn = nullptr;
  engine2d::extension::CCControlButton* emptybtn = nullptr;
  // The three tab buttons, in tab order 1 to 3, matching ontabBtn1Click to ontabBtn3Click in the
  // subclass.
  engine2d::extension::CCControlButton* tabBtn1 = nullptr;
  engine2d::extension::CCControlButton* tabBtn2 = nullptr;
  engine2d::extension::CCControlButton* tabBtn3 = nullptr;
  engine2d::extension::CCControlButton* nearbyBtn = nullptr;
  // The sex filter of the nearby tab: the selector button and its all, male and female choices.
  engine2d::extension::CCControlButton* m_selectSexBtn = nullptr;
  engine2d::extension::CCControlButton* m_allBtn = nullptr;
  engine2d::extension::CCControlButton* m_maleBtn = nullptr;
  engine2d::extension::CCControlButton* m_femaleBtn = nullptr;
  engine2d::CCLayer* friendLayer = nullptr;
  engine2d::CCLayer* friendCellListLayer = nullptr;
  engine2d::CCLayer* friendCellNearListLayer = nullptr;
  engine2d::CCLayer* loadLayer = nullptr;
  engine2d::CCLayer* helpLayer = nullptr;
  engine2d::CCLayer* followerLayer = nullptr;
  engine2d::CCLayer* selectSexLayer = nullptr;
  engine2d::CCLayer* selectSexLayer2 = nullptr;
  engine2d::CCLabelTTF* followerNum = nullptr;
  engine2d::CCLabelTTF* followerNumlab = nullptr;
  engine2d::CCLabelTTF* followerPeople = nullptr;
  engine2d::CCLabelTTF* needHelpPeople = nullptr;
  engine2d::CCLabelTTF* unfindNearLb = nullptr;
  engine2d::CCSprite* m_genderImg = nullptr;
  engine2d::CCSprite* m_triangleImg = nullptr;
  engine2d::CCSprite* messageTipSpr = nullptr;
};

}  // namespace TillKeep
