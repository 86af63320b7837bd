#pragma once
// A row of the windmill help's main dialog: one friend's picture, name and
// level; collects the friend's waiting help, or marks the friend for the
// send-all, or counts down until help may be sent to the friend again.

#include <string>

#include "View/Dlg/TableViewExt/TKCellBase.h"

namespace TillKeep {

class TKWinnowerPlayer;

class TKWinnowerGiveItem : public TKCellBase {
 public:
  static constexpr int kPulseTag = 999;

  static TKWinnowerGiveItem* create();
  ~TKWinnowerGiveItem() override;

  bool init() override;
  bool onAssignCCBMemberVariable(engine2d::CCObject* target, const char* memberName,
                                 engine2d::CCNode* node) override;
  engine2d::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(
      engine2d::CCObject* target, const char* name) override;
  void drawCell(int index) override;
  /// A touch on the row does nothing (its buttons act).
  void onCellHighlight(int) override {}

  /// Shows entry `index` of the dialog's list.
  void update(int index);
  /// Sets the buttons, mark and lines from the record and its send time.
  void initData();
  /// The dialog's one-second tick: the countdown, then the send button.
  void onGameTick();
  void onUserImageLoaded(engine2d::CCObject* object);
  void onSendBtn(engine2d::CCObject* sender, unsigned int event);
  void onReiceveBtn(engine2d::CCObject* sender, unsigned int event);

  TKWinnowerPlayer* getRecord() const { return m_record; }
  int getSendTime() const { return m_sendTime; }
  const std::string& getPictureUrl() const { return m_pictureUrl; }
  engine2d::CCSprite* getImg() const { return m_img; }
  engine2d::CCSprite* getFacebookFd() const { return m_facebookFd; }
  engine2d::CCSprite* getCashImg() const { return m_cashImg; }
  engine2d::CCLabelTTF* getNameTTF() const { return m_nameTTF; }
  engine2d::CCLabelTTF* getLevelTTF() const { return m_levelTTF; }
  engine2d::CCLabelTTF* getTimeTTF() const { return m_timeTTF; }
  engine2d::CCLabelTTF* getInfoTTF() const { return m_infoTTF; }
  engine2d::extension::CCControlButton* getSendBtn() const { return m_sendBtn; }
  engine2d::extension::CCControlButton* getSendBtn1() const { return m_sendBtn1; }
  engine2d::extension::CCControlButton* getReceiveBtn() const { return m_receiveBtn; }

 private:
  void showCountdown(int left);

  TKWinnowerPlayer* m_record = nullptr;
  int m_sendTime = 0;
  std::string m_pictureUrl;
  bool m_loading = false;
  engine2d::CCSprite* m_img = nullptr;
  engine2d::CCSprite* m_facebookFd = nullptr;
  engine2d::CCSprite* m_cashImg = nullptr;
  engine2d::CCLabelTTF* m_nameTTF = nullptr;
  engine2d::CCLabelTTF* m_levelTTF = nullptr;
  engine2d::CCLabelTTF* m_timeTTF = nullptr;
  engine2d::CCLabelTTF* m_infoTTF = nullptr;
  engine2d::extension::CCControlButton* m_sendBtn = nullptr;
  engine2d::extension::CCControlButton* m_sendBtn1 = nullptr;
  engine2d::extension::CCControlButton* m_receiveBtn = nullptr;
};

}  // namespace TillKeep
