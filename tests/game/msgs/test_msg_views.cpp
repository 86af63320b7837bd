// The message board's views with their real layouts: the cell's three looks
// over message records (names, hidden private messages, gift notes), its
// delete and reply buttons; the send dialog's counter, private option and
// sending; the delete dialog's do-not-ask mark; the profile dialog's board
// tab with the local game server behind it.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Util/CommUtil.h"
#include "View/Dlg/LeaveMsg/TKMsgCell.h"
#include "View/Dlg/TableViewExt/TKTableViewExt.h"
#include "extensions.h"
#include "game/msgs/MsgTestEnv.h"

namespace {

using namespace engine2d;
using namespace engine2d::extension;
using TillKeep::TKDelMsgConfirmDlg;
using TillKeep::TKMsgCell;
using TillKeep::TKSendMsgDlg;
using TillKeep::TKSettingLayer;

// A fixture for the board's cell and dialog views. It builds board records by hand and draws cells
// over them.
class MsgViews : public msgtest::MsgTest {
 protected:
  void TearDown() override {
    // The drawn cells are dropped before the base TearDown clears the session and purges the
    // dialogs.
    cells.clear();
    msgtest::MsgTest::TearDown();
  }
  // The board's list holds exactly these records (key/value texts).
  void setBoard(const std::vector<std::vector<std::pair<const char*, std::string>>>& records) {
    // The session's list is emptied, then one dictionary of CCString values is appended per
    // record. For example, {{"m","hi"},{"id","1"}} becomes a single record with two keys.
    // refreshMsg() then makes the setting layer take up the new list.
    session()->clearMsg();
    for (const auto& fields : records) {
      CCDictionary* rec = CCDictionary::create();
      for (const auto& kv : fields) rec->setObject(CCString::create(kv.second), kv.first);
      board()->addObject(rec);
    }
    TKSettingLayer::shared()->refreshMsg();
  }
  TKMsgCell* drawn(int index) {
    // Each call makes a new cell, so one test can draw the same index again after the visiting
    // state changes.
    TKMsgCell* cell = TKMsgCell::create();
    cells.push_back(cell);
    cell->drawCell(index);
    return cell;
  }
  static std::string labelText(CCNode* parent, int tag) {
    auto* label = dynamic_cast<CCLabelTTF*>(parent != nullptr ? parent->getChildByTag(tag) : nullptr);
    return label != nullptr ? label->getString() : "<none>";
  }
  static CCLabelTTF* label(CCNode* parent, int tag) {
    return dynamic_cast<CCLabelTTF*>(parent->getChildByTag(tag));
  }
  static std::string look(TKMsgCell* cell) {
    // The names of the visible layers are joined. One visible layer gives "normal", "private" or
    // "reply". Two visible layers give, for example, "normalreply", which matches no expected
    // look.
    std::string out;
    if (cell->getNormalMsgLayer()->isVisible()) out += "normal";
    if (cell->getPrivateMsgLayer()->isVisible()) out += "private";
    if (cell->getReplyMsgLayer()->isVisible()) out += "reply";
    return out;
  }
  TKSendMsgDlg* openSend(int target) {
    TKSendMsgDlg* dialog = TKSendMsgDlg::shared();
    dialog->setOpenEffect(false);
    // The target is set before the show, so the show sees it when it decides on the private
    // option.
    dialog->setGameUid(target);
    manager()->showPopup(dialog, false, nullptr, nullptr, true);
    pump.step(2, 0.1);
    return dialog;
  }
  void type(TKSendMsgDlg* dialog, const std::string& text) {
    dialog->getEditBox()->setText(text.c_str());
    // The change handler is called directly, as an edit would call it, so the counter and its
    // colour update.
    dialog->editBoxTextChanged(dialog->getEditBox(), text);
  }
  std::vector<CCObject*> cells;
};

TEST_F(MsgViews, CellLooksByRecordAndFarm) {
  TillKeep::TKPlayer* fern = TillKeep::TKPlayer::create();
  fern->gameuid = friendId;
  fern->displayName = "Fern";
  struct Case {
    const char* name;
    bool visiting;
    std::vector<std::pair<const char*, std::string>> record;
    std::string look, shownName, shownText;
    bool hidden;
  };
  const std::string me = std::to_string(ownerId);
  const std::vector<Case> cases = {
      {"written here, no author", false, {{"m", "mine"}, {"id", "-1"}, {"t", "100"}},
       "reply", session()->getUserName(), "mine", false},
      {"the NPC", false, {{"m", "hey"}, {"u", "Bob"}, {"g", "3006"}, {"id", "3"}},
       "normal", "BUSH", "hey", false},
      {"no name, an id", false, {{"m", "x"}, {"u", "null"}, {"g", "12345"}, {"id", "4"}},
       "normal", "12345", "x", false},
      {"withheld on a friend's farm", true, {{"m", ""}, {"p", "1"}, {"id", "5"}, {"t", "100"}},
       "private", "", "", true},
      {"private, empty, own farm", false,
       {{"m", ""}, {"p", "1"}, {"u", "Thea"}, {"g", "777"}, {"id", "6"}}, "private", "Thea", "",
       false},
      {"gift note", false, {{"m", "Present: a rose"}, {"u", "Al"}, {"g", "41"}, {"id", "7"}},
       "normal", "Al", ": a rose", false},
      {"gift marker later", false, {{"m", "abcPresent:x"}, {"u", "Al"}, {"g", "41"}, {"id", "8"}},
       "normal", "Al", "ent:x", false},
      {"markup stays text", false, {{"m", "<b>%s%n</b>"}, {"u", "Al"}, {"g", "41"}, {"id", "9"}},
       "normal", "Al", "<b>%s%n</b>", false},
  };
  // Each case draws one record on a fresh board and compares the look, the hidden flag and the
  // label texts.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<gamekit::ScopedNeighbor> visit;
    // The visit lasts only for this case; the unique_ptr ends it at the end of the iteration.
    if (c.visiting) visit.reset(new gamekit::ScopedNeighbor(fern));
    setBoard({c.record});
    TKMsgCell* cell = drawn(0);
    EXPECT_EQ(look(cell), c.look);
    EXPECT_EQ(cell->isHidden(), c.hidden);
    // The private look is checked on its own terms. When hidden, the cannot-see layer shows and
    // the can-see layer and child 3 are hidden. When not hidden, it is the reverse.
    if (c.look == "private") {
      EXPECT_EQ(cell->getCannotSeeLayer()->isVisible(), c.hidden);
      EXPECT_EQ(cell->getCanSeeLayer()->isVisible(), !c.hidden);
      EXPECT_EQ(cell->getPrivateMsgLayer()->getChildByTag(3)->isVisible(), !c.hidden);
      if (c.hidden) {
        EXPECT_EQ(labelText(cell->getCannotSeeLayer(), 1), text("whisper"));
        EXPECT_EQ(cell->getGameUid(), 0);  // the head visits nobody
      } else {
        EXPECT_EQ(labelText(cell->getCanSeeLayer(), 1), c.shownName);
        EXPECT_EQ(labelText(cell->getCanSeeLayer(), 3), c.shownText);
      }
      // The name, text and time checks below apply only to the normal and reply looks.
      continue;
    }
    CCNode* layer = c.look == "reply" ? cell->getReplyMsgLayer() : cell->getNormalMsgLayer();
    EXPECT_EQ(labelText(layer, 3), c.shownName);
    EXPECT_EQ(labelText(layer, 6), c.shownText);
    // The text label gets exactly one child when the message contains "Present:". record[0] is "m"
    // in every case. The shown texts drop the first seven characters: "Present: a rose" shows ": a
    // rose", and "abcPresent:x" shows "ent:x".
    EXPECT_EQ(label(layer, 6)->getChildrenCount(),
              c.record[0].second.find("Present:") != std::string::npos ? 1u : 0u);
    // The time label must read as CommUtil::getTime formats the cell's own time value.
    EXPECT_EQ(labelText(layer, 4), TillKeep::CommUtil::getTime(cell->getTime()));
  }
}

TEST_F(MsgViews, DeleteMarkShowsOnlyOnTheViewersOwnBoard) {
  TillKeep::TKPlayer* fern = TillKeep::TKPlayer::create();
  fern->gameuid = friendId;
  setBoard({{{"m", "by Al"}, {"u", "Al"}, {"g", "41"}, {"id", "1"}},
            {{"m", "by me"}, {"g", std::to_string(ownerId)}, {"id", "2"}}});
  // On the viewer's own farm, another player's message shows child 5.
  EXPECT_TRUE(drawn(0)->getNormalMsgLayer()->getChildByTag(5)->isVisible());
  gamekit::ScopedNeighbor visit(fern);
  // The same record drawn while visiting the friend hides child 5.
  EXPECT_FALSE(drawn(0)->getNormalMsgLayer()->getChildByTag(5)->isVisible());
  // The viewer's own message on the friend's board: the server keeps it there.
  EXPECT_FALSE(drawn(1)->getNormalMsgLayer()->getChildByTag(5)->isVisible());
}

TEST_F(MsgViews, NoReplyButtonOnOnesOwnMessageInAnyLook) {
  TillKeep::TKPlayer* fern = TillKeep::TKPlayer::create();
  fern->gameuid = friendId;
  const std::string me = std::to_string(ownerId);
  const std::string fernId = std::to_string(friendId);
  struct Case {
    const char* name;
    bool visiting;
    std::vector<std::pair<const char*, std::string>> record;
    std::string look;
    bool reply;
  };
  const std::vector<Case> cases = {
      {"own message on the own board", false, {{"m", "hi"}, {"g", me}, {"id", "1"}}, "reply",
       false},
      {"own message on the friend's board", true, {{"m", "hi"}, {"g", me}, {"id", "2"}},
       "normal", false},
      {"own private message on the friend's board", true,
       {{"m", "psst"}, {"p", "1"}, {"g", me}, {"id", "3"}}, "private", false},
      {"the friend's message on the friend's board", true,
       {{"m", "yo"}, {"g", fernId}, {"id", "4"}}, "reply", true},
      {"a stranger's message on the own board", false,
       {{"m", "yo"}, {"u", "Sam"}, {"g", "555001"}, {"id", "5"}}, "normal", true},
      {"a stranger's private message on the own board", false,
       {{"m", "yo"}, {"p", "1"}, {"u", "Sam"}, {"g", "555001"}, {"id", "6"}}, "private", true},
  };
  // Every look must hold a CCControlButton at tag 7. Its visibility must match the expected reply
  // flag.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<gamekit::ScopedNeighbor> visit;
    if (c.visiting) visit.reset(new gamekit::ScopedNeighbor(fern));
    setBoard({c.record});
    TKMsgCell* cell = drawn(0);
    ASSERT_EQ(look(cell), c.look);
    CCNode* layer = c.look == "reply"    ? cell->getReplyMsgLayer()
                    : c.look == "normal" ? cell->getNormalMsgLayer()
                                         : cell->getPrivateMsgLayer();
    auto* reply = dynamic_cast<CCControlButton*>(layer->getChildByTag(7));
    ASSERT_NE(reply, nullptr);
    EXPECT_EQ(reply->isVisible(), c.reply);
  }
}

TEST_F(MsgViews, CellReplyAndVisitButtons) {
  TillKeep::TKPlayer* fern = TillKeep::TKPlayer::create();
  fern->gameuid = friendId;
  setBoard({{{"m", "mine"}, {"g", std::to_string(ownerId)}, {"id", "1"}},
            {{"m", "stranger"}, {"u", "Sam"}, {"g", "555001"}, {"id", "2"}}});
  // Replying to the own message: nothing.
  TKMsgCell* own = drawn(0);
  // A null sender is accepted. Replying to one's own message opens nothing.
  own->onToReplyClick(nullptr, 0);
  EXPECT_EQ(gamekit::currentPopup(), nullptr);
  // A stranger's message while visiting a friend: "unlikeTip".
  {
    gamekit::ScopedNeighbor visit(fern);
    // While visiting a friend, a stranger's message gives the floating tip and no dialog.
    drawn(1)->onToReplyClick(nullptr, 0);
    EXPECT_EQ(gamekit::currentPopup(), nullptr);
    EXPECT_EQ(floatingText(), text("unlikeTip"));
  }
  // On the own farm the reply opens the send dialog for the author, unless
  // the button was dragged along the list.
  TKMsgCell* stranger = drawn(1);
  CCControlButton* reply = nullptr;
  // The reply button is found as a button in the normal layer that is not tag 5 and lies right of
  // x 500. If several match, the last one wins.
  for (int i = 0; i < static_cast<int>(stranger->getNormalMsgLayer()->getChildrenCount()); ++i) {
    auto* b = dynamic_cast<CCControlButton*>(
        stranger->getNormalMsgLayer()->getChildren()->objectAtIndex(i));
    if (b != nullptr && b->getTag() != 5 && b->getPosition().x > 500) reply = b;
  }
  ASSERT_NE(reply, nullptr);
  // With dragFarY set, the click is taken as a drag along the list and opens nothing.
  reply->dragFarY = true;
  stranger->onToReplyClick(reply, 0);
  EXPECT_EQ(gamekit::currentPopup(), nullptr);
  reply->dragFarY = false;
  stranger->onToReplyClick(reply, 0);
  EXPECT_EQ(gamekit::currentPopup(), TKSendMsgDlg::shared());
  // The send dialog opens aimed at the message's author uid from "g".
  EXPECT_EQ(TKSendMsgDlg::shared()->getGameUid(), 555001);
}

TEST_F(MsgViews, SendDialogCounterAndPrivateOption) {
  TKSendMsgDlg* dialog = openSend(friendId);
  // An empty box leaves 80 characters.
  EXPECT_EQ(dialog->getMaxCharLb()->getString(), std::string("80"));
  struct Case {
    std::string typed;
    const char* left;
    bool red;
  };
  // Four UTF-8 bytes make one character that counts as two units. Two of them leave 80 - 4 = 76.
  const std::string emoji = "\xF0\x9F\x98\x80";  // outside the basic plane: 2 units
  // 80 characters leave 0 and turn the counter pure red. 79 characters leave 1 and keep it unred.
  const Case cases[] = {{std::string(80, 'a'), "0", true},
                        {std::string(79, 'a'), "1", false},
                        {emoji + emoji, "76", false},
                        {"", "80", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.left);
    type(dialog, c.typed);
    EXPECT_EQ(dialog->getMaxCharLb()->getString(), std::string(c.left));
    const ccColor3B colour = dialog->getMaxCharLb()->getColor();
    // Red means exactly (255, 0, 0). Any other state must have a red channel of 111.
    EXPECT_EQ(colour.r == 255 && colour.g == 0 && colour.b == 0, c.red);
    if (!c.red) {
      EXPECT_EQ(colour.r, 111);
    }
  }
  // A friend's board: the private option is there and toggles; its box and
  // tick stand clear of its label.
  EXPECT_TRUE(dialog->getCheckBoxBtn()->isVisible());
  // Both boxes are compared in their parent's space, so the box and the tick must each sit clear
  // of the label.
  EXPECT_FALSE(dialog->getCheckBoxBtn()->boundingBox().intersectsRect(
      dialog->getTipInfoLb()->boundingBox()));
  EXPECT_FALSE(dialog->getOKSprite()->boundingBox().intersectsRect(
      dialog->getTipInfoLb()->boundingBox()));
  EXPECT_TRUE(dialog->getClickBtn()->isEnabled());
  EXPECT_FALSE(dialog->getOKSprite()->isVisible());
  // onforbidClick shows the tick on a friend's board.
  dialog->onforbidClick(nullptr, 0);
  EXPECT_TRUE(dialog->getOKSprite()->isVisible());
  dialog->close();
  pump.step(5, 0.1);
  // The popup manager is reset before the next show, so the reopened dialog is the current popup
  // again.
  gamekit::resetPopupManager();

  // The own board on the own farm: no private option.
  dialog = openSend(ownerId);
  // The own board on the own farm hides the check box and the label and disables the click button.
  EXPECT_FALSE(dialog->getCheckBoxBtn()->isVisible());
  EXPECT_FALSE(dialog->getClickBtn()->isEnabled());
  EXPECT_FALSE(dialog->getTipInfoLb()->isVisible());
  // The tick set above is cleared by this new show.
  EXPECT_FALSE(dialog->getOKSprite()->isVisible());  // reset on every show
  dialog->close();
  pump.step(5, 0.1);
  gamekit::resetPopupManager();

  // The own id while visiting a friend: the option shows.
  TillKeep::TKPlayer* fern = TillKeep::TKPlayer::create();
  fern->gameuid = friendId;
  gamekit::ScopedNeighbor visit(fern);
  // The own uid while visiting still counts as another farm's board, so the check box shows.
  dialog = openSend(ownerId);
  EXPECT_TRUE(dialog->getCheckBoxBtn()->isVisible());
}

TEST_F(MsgViews, TheSendDialogsTextBoxLiesInsideItsWhiteField) {
  TKSendMsgDlg* dialog = openSend(friendId);
  CCEditBox* box = dialog->getEditBox();
  ASSERT_NE(box, nullptr);
  CCNode* field = dialog->getInfoBgSp();
  const CCSize size = field->getContentSize();
  // boundingBox is in the parent's space, which makes sense here because the box is a child of the
  // field.
  const CCRect inField = box->boundingBox();  // in the field's own space
  EXPECT_GE(inField.getMinX(), 0);
  EXPECT_GE(inField.getMinY(), 0);
  EXPECT_LE(inField.getMaxX(), size.width);
  EXPECT_LE(inField.getMaxY(), size.height);
  // Centred: as much room on either side.
  EXPECT_NEAR(inField.getMidX(), size.width / 2, 1);
  EXPECT_NEAR(inField.getMidY(), size.height / 2, 1);
  dialog->close();
  pump.step(5, 0.1);
}

TEST_F(MsgViews, SendingAnEmptyTextIsRefusedAndAPrivateOneGoesOut) {
  // On the friend's farm: the board tab then shows the friend's board.
  TillKeep::TKPlayer* fern = TillKeep::TKPlayer::create();
  fern->gameuid = friendId;
  gamekit::ScopedNeighbor visit(fern);
  TKSendMsgDlg* dialog = openSend(friendId);
  // The command count is taken before the click; an empty text must send nothing.
  const int asked = commandsSeen("user/Message");
  dialog->onOkBtnClick(nullptr, 0);
  EXPECT_EQ(floatingText(), text("cannotSendNullContext"));
  EXPECT_EQ(gamekit::currentPopup(), dialog);
  pump.step(5, 0.1);
  EXPECT_EQ(commandsSeen("user/Message"), asked);

  // Leading and trailing spaces are kept; the send is not refused as empty.
  type(dialog, "  just us  ");
  dialog->onforbidClick(nullptr, 0);
  dialog->onOkBtnClick(nullptr, 0);
  EXPECT_EQ(floatingText(), text("had_send_msg"));
  // A sent message switches the profile dialog to tab 3.
  EXPECT_EQ(settingTab(), 3);
  ASSERT_EQ(board()->count(), 1u);
  EXPECT_EQ(field(record(0), "m"), "  just us  ");  // as typed
  EXPECT_EQ(field(record(0), "p"), "1");
  ASSERT_TRUE(settled());
  const std::string body = lastBodyWith("\"send\"");
  EXPECT_NE(body.find("\"private\":1"), std::string::npos) << body;
  // The local record keeps id -1 until the board fetched from the server replaces it.
  ASSERT_TRUE(gamekit::pumpUntil([&] {
    return board()->count() == 1 && field(record(0), "id") != "-1";
  }));
  EXPECT_EQ(field(record(0), "m"), "  just us  ");
  EXPECT_EQ(field(record(0), "p"), "1");
}

TEST_F(MsgViews, DeleteAsksUntilToldNotTo) {
  // The do-not-ask mark is cleared first, so the question is asked.
  TillKeep::TKStaticData::shared()->setDelMsgNotShow(false);
  as(kFriend, [&] {
    msgs()->sendMsg("first", false, ownerId, false);
    msgs()->sendMsg("second", false, ownerId, false);
  });
  fetch(ownerId);
  TKSettingLayer::shared()->refreshMsg();
  ASSERT_EQ(board()->count(), 2u);

  // A message not yet confirmed: nothing.
  session()->addPlayerMessage("unconfirmed", false);
  TKSettingLayer::shared()->refreshMsg();
  drawn(2)->onDelBtnClick(nullptr, 0);
  EXPECT_EQ(gamekit::currentPopup(), nullptr);
  EXPECT_EQ(board()->count(), 3u);

  // The question, with the mark set: stored, and the message goes.
  TKMsgCell* first = drawn(0);
  first->onDelBtnClick(nullptr, 0);
  TKDelMsgConfirmDlg* dialog = TKDelMsgConfirmDlg::shared();
  ASSERT_EQ(gamekit::currentPopup(), dialog);
  EXPECT_EQ(dialog->getMsgId(), first->getMsgId());
  EXPECT_FALSE(dialog->getOKSprite()->isVisible());
  // With the mark ticked, OK stores the do-not-ask flag and removes the row at once. Two rows
  // remain: "second" and the unconfirmed one.
  dialog->onforbidClick(nullptr, 0);
  dialog->onOkClick(nullptr, 0);
  EXPECT_TRUE(TillKeep::TKStaticData::shared()->getDelMsgNotShow());
  EXPECT_EQ(board()->count(), 2u);
  EXPECT_EQ(settingTab(), 3);
  // The board tab fetched the server's board: the other message only.
  ASSERT_TRUE(settled());
  // The board tab's fetch then replaces the list with the server's single row.
  ASSERT_TRUE(gamekit::pumpUntil([&] { return board()->count() == 1; }));
  EXPECT_EQ(field(record(0), "m"), "second");
  gamekit::resetPopupManager();

  // From now on without asking.
  TKSettingLayer::shared()->refreshMsg();
  // With the flag stored, the delete goes through with no dialog and empties the list.
  drawn(0)->onDelBtnClick(nullptr, 0);
  EXPECT_EQ(gamekit::currentPopup(), nullptr);
  EXPECT_EQ(board()->count(), 0u);
  ASSERT_TRUE(settled());
  fetch(ownerId);
  EXPECT_EQ(board()->count(), 0u);

  // The dialog itself with no message: stays open, button off.
  dialog->setMsgId(-1);
  manager()->showPopup(dialog, true, nullptr, nullptr, true);
  pump.step(2, 0.1);
  dialog->onOkClick(nullptr, 0);
  EXPECT_EQ(gamekit::currentPopup(), dialog);
  EXPECT_FALSE(dialog->getOkbtn()->isEnabled());
}

// The board tab's nodes, as the profile dialog's layout gives them.
class MsgTab : public MsgViews {
 protected:
  // The tab's board members are bound by name to nodes under a root layer at z 3. bind() fails the
  // test if a name is refused.
  void SetUp() override {
    MsgViews::SetUp();
    if (HasFatalFailure()) return;
    tab = TKSettingLayer::shared();
    root = CCLayer::create();
    scene->addChild(root, 3);
    bind("m_leaveMsgLayer", CCLayer::create());
    bind("m_msgItemLayer", CCLayer::create());
    bind("m_noOneLeaveMsgLb", CCLabelTTF::create("", "SecOrigBB.ttf", 24, CCSize(500, 40),
                                                 kCCTextAlignmentCenter));
    bind("m_refreshBtn", CCControlButton::create());
    bind("m_msgTip", CCSprite::create());
    bind("m_msgLb", CCLabelTTF::create("", "SecOrigBB.ttf", 20));
  }
  void TearDown() override {
    // The root leaves the scene before the base TearDown purges the setting layer.
    root->removeFromParent();
    MsgViews::TearDown();
  }
  void bind(const char* name, CCNode* node) {
    root->addChild(node);
    ASSERT_TRUE(tab->bindMsgTabMember(name, node));
    nodes[name] = node;
  }
  // An unbound name gives null, because operator[] inserts an empty entry.
  CCNode* node(const char* name) { return nodes[name]; }
  std::string emptyText() {
    return static_cast<CCLabelTTF*>(node("m_noOneLeaveMsgLb"))->getString();
  }
  bool listed(unsigned int rows) {
    // The check waits until the tab has a list of exactly this many rows and has built its table.
    return gamekit::pumpUntil([&] {
      return tab->getMsgArray() != nullptr && tab->getMsgArray()->count() == rows &&
             tab->getMsgTable() != nullptr;
    });
  }
  TKSettingLayer* tab = nullptr;
  CCLayer* root = nullptr;
  std::map<std::string, CCNode*> nodes;
};

TEST_F(MsgTab, OwnBoardStopsThePollListsAndRefreshStamps) {
  as(kFriend, [&] { msgs()->sendMsg("hi there", false, ownerId, false); });
  msgs()->start();
  // A count of 3 shows the badge with "3".
  msgs()->setNewMsgCnt(3);
  tab->showMsgBadge();
  EXPECT_TRUE(node("m_msgTip")->isVisible());
  EXPECT_EQ(static_cast<CCLabelTTF*>(node("m_msgLb"))->getString(), std::string("3"));

  TillKeep::TKStaticData::shared()->setNewMsgStartTime(5);
  // Opening the own board stops the poll, zeroes the count, hides the badge and shows refresh.
  tab->showMsgTab();
  EXPECT_FALSE(msgs()->isPolling());
  EXPECT_EQ(msgs()->getNewMsgCnt(), 0);
  EXPECT_FALSE(node("m_msgTip")->isVisible());
  EXPECT_TRUE(node("m_refreshBtn")->isVisible());
  ASSERT_TRUE(listed(1));
  EXPECT_FALSE(node("m_noOneLeaveMsgLb")->isVisible());
  EXPECT_TRUE(node("m_msgItemLayer")->isVisible());
  // One record gives one cell in the table's container.
  EXPECT_EQ(tab->getMsgTable()->getTableView()->getContainer()->getChildrenCount(), 1u);
  // The plain opening leaves the start time to the close button.
  EXPECT_EQ(TillKeep::TKStaticData::shared()->getNewMsgStartTime(), 5);
  tab->showMsgBadge();
  EXPECT_FALSE(node("m_msgTip")->isVisible());

  // Refresh hides the list and shows "loading..." until the reply comes. It then stamps the start
  // time with roughly the current time, so the old value 5 is replaced.
  tab->onRefreshBtnClick(nullptr, 0);
  EXPECT_FALSE(node("m_msgItemLayer")->isVisible());
  EXPECT_EQ(emptyText(), "loading...");
  ASSERT_TRUE(gamekit::pumpUntil([&] { return node("m_msgItemLayer")->isVisible(); }));
  EXPECT_GE(TillKeep::TKStaticData::shared()->getNewMsgStartTime(),
            TillKeep::CommUtil::getCurrentTime() - 2);
}

TEST_F(MsgTab, TheCellButtonsStayInsideTheCellAndClearOfTheTime) {
  setBoard({{{"m", "by Al"}, {"u", "Al"}, {"g", "41"}, {"id", "1"},
             {"t", "1797243300"}}});
  TKMsgCell* cell = drawn(0);
  CCNode* layer = cell->getNormalMsgLayer();
  const float width = layer->getContentSize().width;
  CCNode* time = layer->getChildByTag(4);
  ASSERT_NE(time, nullptr);
  int buttons = 0;
  for (unsigned int i = 0; i < layer->getChildrenCount(); ++i) {
    auto* button = dynamic_cast<engine2d::extension::CCControlButton*>(
        layer->getChildren()->objectAtIndex(i));
    // Only buttons in the right half are counted. Exactly two are expected, and each must end
    // inside the width and miss the time label.
    if (button == nullptr || button->getPositionX() < width / 2) continue;  // not the head
    ++buttons;
    const engine2d::CCRect box = button->boundingBox();
    EXPECT_LE(box.getMaxX(), width) << "a button at " << button->getPositionX() << " is cut";
    EXPECT_FALSE(box.intersectsRect(time->boundingBox())) << "over the time";
  }
  EXPECT_EQ(buttons, 2);  // delete and reply
}

TEST_F(MsgTab, FriendsEmptyBoardKeepsThePollAndHidesRefreshAndBadge) {
  TillKeep::TKPlayer* fern = TillKeep::TKPlayer::create();
  fern->gameuid = friendId;
  gamekit::ScopedNeighbor visit(fern);
  msgs()->setNewMsgCnt(3);
  // On a friend's farm the tab leaves the count at 3 and hides refresh. An empty reply shows the
  // no-messages tip.
  tab->showMsgTab();
  EXPECT_EQ(msgs()->getNewMsgCnt(), 3);
  EXPECT_FALSE(node("m_refreshBtn")->isVisible());
  ASSERT_TRUE(listed(0));
  EXPECT_TRUE(node("m_noOneLeaveMsgLb")->isVisible());
  EXPECT_EQ(emptyText(), text("noOneLeaveMsgTip"));
  // The "get" request names the friend's uid, so the tab fetched the shown farm's board.
  EXPECT_NE(lastBodyWith("\"get\"").find("\"gameuid\":" + std::to_string(friendId)),
            std::string::npos);
  tab->showMsgBadge();
  EXPECT_FALSE(node("m_msgTip")->isVisible());

  // Writing from the tab goes to the shown farm's board.
  tab->onLeaveMsgBtnClick(nullptr, 0);
  // The tab's write button aims the send dialog at the friend's uid.
  EXPECT_EQ(gamekit::currentPopup(), TKSendMsgDlg::shared());
  EXPECT_EQ(TKSendMsgDlg::shared()->getGameUid(), friendId);
}

}  // namespace
