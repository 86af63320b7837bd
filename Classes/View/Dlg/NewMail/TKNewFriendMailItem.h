#pragma once
// One row of the friend mailbox: its title, icon and age by the mail's kind,
// the friend's portrait and frame, odd-row shading and the day-group tip.
// Its item button chooses the row and fills the mailbox's detail panel (the
// class-level open* operations); its visit button visits the friend.

#include <string>

#include "View/Dlg/TableViewExt/TKCellBase.h"
#include "engine2d.h"
#include "extensions.h"

namespace TillKeep {

class TKHeadImgNode;

class TKNewFriendMailItem : public TKCellBase {
 public:
  static TKNewFriendMailItem* create();
  ~TKNewFriendMailItem() override;

  bool init() override;
  bool onAssignCCBMemberVariable(engine2d::CCObject* target, const char* memberName,
                                 engine2d::CCNode* node) override;
  engine2d::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(
      engine2d::CCObject* target, const char* name) override;
  void drawCell(int index) override;

  /// Fills the cell for row `index` of the mailbox.
  void update(int index);

  // Rendering by kind: title, icon and the age texts.
  void dealwithThiefMessage(engine2d::CCObject* message);
  void dealwithThanksLetter(engine2d::CCObject* message);
  void dealwithFollowers(engine2d::CCObject* message);
  void dealwithAddFriend(engine2d::CCObject* message);
  void dealwithSendGift(engine2d::CCObject* message);
  void initContainerInfo(engine2d::CCObject* message);
  void dealwithAskForGift(engine2d::CCObject* message);
  void dealwithGearAsk(engine2d::CCObject* message);

  void onGoFriendHomeClick(engine2d::CCObject* sender, unsigned int controlEvent);
  void onItemClick(engine2d::CCObject* sender, unsigned int controlEvent);

  // The detail panel of the mailbox, filled by kind.
  static void openThiefMessage(engine2d::CCObject* message);
  static void openThanksLetter(engine2d::CCObject* message);
  static void openFollowers(engine2d::CCObject* message);
  static void openAddFriend(engine2d::CCObject* message);
  static void openSendGift(engine2d::CCObject* message, bool acceptedGear);
  static void openAskForGift(engine2d::CCObject* message);
  static void openConGift(engine2d::CCObject* message);

  /// A player's name: the display name, or the game id when it is empty or
  /// "null".
  static std::string playerName(engine2d::CCObject* player);
  /// The building gift's sender: the album player's name, else "fgameuid".
  static std::string senderName(engine2d::CCDictionary* message);

  engine2d::CCLabelTTF* m_pTitleTTF = nullptr;
  engine2d::CCLabelTTF* m_pInfoTTF = nullptr;
  engine2d::CCLabelTTF* m_pTimeTitleTTF = nullptr;
  engine2d::CCSprite* m_pUserPortrait = nullptr;
  engine2d::CCSprite* m_pIcon = nullptr;
  engine2d::extension::CCControlButton* m_pItemBtn = nullptr;
  engine2d::CCLayer* m_pTipLayer = nullptr;
  engine2d::extension::CCScale9Sprite* m_pMask1 = nullptr;
  engine2d::CCLayer* m_pMaskLayer = nullptr;
  engine2d::CCSprite* m_pUserPortraitBg = nullptr;
  engine2d::extension::CCControlButton* goFriendHomeBtn = nullptr;

  /// The friend id the last render read (0: none).
  int getFriendId() const { return m_friendId; }

 private:
  /// Renders the row's kind; `gearAsAsk` draws gear rows as requests.
  void render(engine2d::CCDictionary* row, bool gearAsAsk);
  void setTimes(int time);
  void setTitle(const std::string& text, bool green);
  void showIcon(const std::string& image);

  TKHeadImgNode* m_headImg = nullptr;
  int m_friendId = 0;
};

}  // namespace TillKeep
