#pragma once
// One row of the message board: the message record at its index of the
// profile dialog's board list, drawn in one of three looks (another
// player's public message, a private message, a message by the board's
// owner) with the author's picture and frame, name, time and text; its
// buttons delete the message, visit the author's farm and reply.
//
// Texts of other players are put into labels as plain text.

#include <string>

#include "View/Dlg/LeaveMsg/TKMsgCellBase.h"

namespace TillKeep {

class TKHeadImgNode;

class TKMsgCell : public TKMsgCellBase {
 public:
  static TKMsgCell* create();
  TKMsgCell();
  ~TKMsgCell() override;
  bool init() override;
  void drawCell(int index) override;

  void update(int index);
  void showNormalInfo();
  void showPrivateInfo();
  void showReplyInfo();
  /// Puts `text` into `label`; a gift note ("Present:") loses its first
  /// seven characters and gets the gift icon.
  void dealwithSendGiftMsg(engine2d::CCLabelTTF* label, std::string text);

  void ongofriendClick(engine2d::CCObject* sender, unsigned int event) override;
  void onDelBtnClick(engine2d::CCObject* sender, unsigned int event) override;
  void onToReplyClick(engine2d::CCObject* sender, unsigned int event) override;

  const std::string& getMsgText() const { return m_msg; }
  const std::string& getUserName() const { return m_userName; }
  const std::string& getPrivateMark() const { return m_private; }
  int getTime() const { return m_time; }
  int getGameUid() const { return m_gameUid; }
  int getMsgId() const { return m_msgId; }
  int getVip() const { return m_vip; }
  bool isHidden() const { return m_hidden; }
  TKHeadImgNode* getHeadImgNode() const { return m_headImgNode; }

 private:
  void showHead(engine2d::CCNode* look);
  void showReplyButton(engine2d::CCNode* look);
  static void putLabel(engine2d::CCNode* parent, int tag, const std::string& text);
  static bool wasDragged(engine2d::CCObject* sender);

  std::string m_msg;
  std::string m_userName;
  std::string m_private;
  int m_time = -1;
  int m_gameUid = -1;
  int m_msgId = -1;
  int m_vip = 0;
  bool m_hidden = false;
  TKHeadImgNode* m_headImgNode = nullptr;
};

}  // namespace TillKeep
