// The OK/cancel question, the cash question and the two-tap confirm button,
// with their real layouts, through the popup manager; a screenshot of a
// server-error question.
#include <gtest/gtest.h>

#include <string>

#include "DlgTestEnv.h"
#include "Ext/CCSafeNotificationCenter.h"
#include "Ext/TKConfirmLayer.h"
#include "Util/Conf/TKGlobalData.h"
#include "Util/Conf/TKStaticData.h"
#include "View/Dlg/Confirm/TKConfirmButton.h"
#include "View/Dlg/Confirm/TKConfirmCashLayer.h"
#include "View/Widget/TKShowScrollingText.h"

namespace {

using namespace engine2d;
using namespace engine2d::extension;
using namespace TillKeep;

// Counts the actions it is asked to run; may ask the next question itself.
class Answers : public CCObject {
 public:
  static Answers* create() {
    Answers* a = new Answers();
    a->autorelease();
    return a;
  }
  void onOk() { ++ok; }
  void onCancel() { ++cancel; }
  void onClose() { ++closed; }
  void askAgain() {
    ++ok;
    TKConfirmLayer* confirm = TKConfirmLayer::shared();
    confirm->setInfo("second question");
    confirm->setType(TKConfirmLayer::NORMAL);
    confirm->setOkFunction(CCCallFunc::create(this, callfunc_selector(Answers::onOk)));
    TKPopupManager::shared()->showPopup(confirm, true, nullptr, nullptr, true);
  }
  CCCallFunc* call(SEL_CallFunc selector) { return CCCallFunc::create(this, selector); }
  int ok = 0;
  int cancel = 0;
  int closed = 0;
};

class Confirm : public dlgtest::DlgTest {
 protected:
  void TearDown() override {
    gamekit::resetPopupManager();
    if (TKConfirmLayer* c = TKConfirmLayer::shared()) {
      c->setOkFunction(nullptr);
      c->setCancelFunction(nullptr);
      c->setCloseFunction(nullptr);
      c->setType("");
    }
    DlgTest::TearDown();
  }
  TKConfirmLayer* ask(const std::string& type, Answers* answers) {
    TKConfirmLayer* confirm = TKConfirmLayer::shared();
    confirm->setInfo("Do you want to leave the farm?");
    confirm->setOkTextStr("OK");
    confirm->setCancelTextStr("Cancel");
    confirm->setType(type);
    confirm->setOkFunction(answers != nullptr ? answers->call(callfunc_selector(Answers::onOk))
                                              : nullptr);
    confirm->setCancelFunction(
        answers != nullptr ? answers->call(callfunc_selector(Answers::onCancel)) : nullptr);
    confirm->setCloseFunction(
        answers != nullptr ? answers->call(callfunc_selector(Answers::onClose)) : nullptr);
    manager()->showPopup(confirm, true, nullptr, nullptr, true);
    return confirm;
  }
};

TEST_F(Confirm, ServerErrorSkinAndBackToNormal) {
  struct Case {
    const char* type;
    bool serverError;
  } cases[] = {{"SERVER_ERROR", true}, {"server_error", true}, {"Server_Error", true},
               {"QUIT_GAME", false},   {"normal", false},      {"", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    TKConfirmLayer* confirm = ask(c.type, nullptr);
    ASSERT_EQ(gamekit::currentPopup(), confirm);
    CCControlButton* ok = confirm->getOkButton();
    CCControlButton* cancel = confirm->getCancelButton();
    ASSERT_NE(ok, nullptr);
    ASSERT_NE(cancel, nullptr);
    ASSERT_NE(confirm->getBackground(), nullptr);
    EXPECT_EQ(confirm->getInfoLabel()->getString(), std::string("Do you want to leave the farm?"));
    EXPECT_EQ(confirm->getOkLabel()->getString(), std::string("OK"));
    CCNode* picture = confirm->getBackground()->getChildByTag(TKConfirmLayer::kErrorPictureTag);
    if (c.serverError) {
      EXPECT_FALSE(cancel->isVisible());
      EXPECT_FALSE(confirm->getCancelLabel()->isVisible());
      EXPECT_FLOAT_EQ(ok->getPositionX(), (160.0f + 440.0f) / 2);  // between the two places
      EXPECT_EQ(ok->getPreferredSize().width, 380);
      EXPECT_EQ(ok->getPreferredSize().height, 74);
      EXPECT_EQ(confirm->getOkLabel()->getDimensions().width, 360);
      EXPECT_FLOAT_EQ(confirm->getOkLabel()->getPositionX(), ok->getPositionX());
      ASSERT_NE(picture, nullptr);
      EXPECT_FLOAT_EQ(picture->getPositionY(), confirm->getBackground()->getContentSize().height);
    } else {
      EXPECT_TRUE(cancel->isVisible());
      EXPECT_TRUE(confirm->getCancelLabel()->isVisible());
      EXPECT_FLOAT_EQ(ok->getPositionX(), 160.0f);  // its home place
      EXPECT_EQ(ok->getPreferredSize().width, 190);
      EXPECT_EQ(confirm->getOkLabel()->getDimensions().width, 180);
      EXPECT_EQ(picture, nullptr);
    }
    gamekit::resetPopupManager();
  }
}

TEST_F(Confirm, SameQuestionAgainKeepsItsDrawnLabels) {
  // Asked again with the same words and type (a server error repeated), the
  // labels are not drawn again; a change of type draws the OK label anew.
  for (const char* type : {"SERVER_ERROR", "normal"}) {
    SCOPED_TRACE(type);
    TKConfirmLayer* confirm = ask(type, nullptr);
    CCTexture2D* okDrawn = confirm->getOkLabel()->getTexture();
    CCTexture2D* infoDrawn = confirm->getInfoLabel()->getTexture();
    ASSERT_NE(okDrawn, nullptr);
    ASSERT_NE(infoDrawn, nullptr);
    // Held, so a new drawing cannot take the same address.
    okDrawn->retain();
    infoDrawn->retain();
    gamekit::resetPopupManager();
    confirm = ask(type, nullptr);
    EXPECT_EQ(confirm->getOkLabel()->getTexture(), okDrawn);
    EXPECT_EQ(confirm->getInfoLabel()->getTexture(), infoDrawn);
    okDrawn->release();
    infoDrawn->release();
    gamekit::resetPopupManager();
  }
  TKConfirmLayer* confirm = ask("SERVER_ERROR", nullptr);
  CCTexture2D* wide = confirm->getOkLabel()->getTexture();
  wide->retain();
  gamekit::resetPopupManager();
  confirm = ask("normal", nullptr);
  EXPECT_NE(confirm->getOkLabel()->getTexture(), wide);
  EXPECT_EQ(confirm->getOkLabel()->getDimensions().width, 180);
  wide->release();
}

TEST_F(Confirm, AskedAgainWhileOnScreenShowsTheNewQuestion) {
  // One question is up when another part of the game asks its own through
  // the same dialog: the screen shows the new words and buttons, whose
  // actions are the ones that run.
  Answers* first = Answers::create();
  Answers* second = Answers::create();
  TKConfirmLayer* confirm = ask("normal", first);
  confirm->setOpenEffect(false);
  ASSERT_EQ(gamekit::currentPopup(), confirm);
  confirm->setInfo("The farm server could not be reached.");
  confirm->setOkTextStr("Try again");
  confirm->setType(TKConfirmLayer::SERVER_ERROR);
  confirm->setOkFunction(second->call(callfunc_selector(Answers::onOk)));
  confirm->setCancelFunction(nullptr);
  manager()->showPopup(confirm, true, nullptr, nullptr, true);
  ASSERT_EQ(gamekit::currentPopup(), confirm);
  EXPECT_EQ(confirm->getInfoLabel()->getString(),
            std::string("The farm server could not be reached."));
  EXPECT_EQ(confirm->getOkLabel()->getString(), std::string("Try again"));
  EXPECT_FALSE(confirm->getCancelButton()->isVisible());
  EXPECT_NE(confirm->getBackground()->getChildByTag(TKConfirmLayer::kErrorPictureTag), nullptr);
  confirm->onOkClick(nullptr, 0);
  EXPECT_EQ(second->ok, 1);
  EXPECT_EQ(first->ok, 0);
  // The same through showShared, back to a question with both buttons.
  ask("SERVER_ERROR", nullptr);
  TKConfirmLayer::showShared("Quit the game?", second->call(callfunc_selector(Answers::onOk)),
                             nullptr, "Quit", "Stay", TKConfirmLayer::QUIT_GAME, nullptr, nullptr);
  EXPECT_EQ(confirm->getInfoLabel()->getString(), std::string("Quit the game?"));
  EXPECT_EQ(confirm->getCancelLabel()->getString(), std::string("Stay"));
  EXPECT_TRUE(confirm->getCancelButton()->isVisible());
  EXPECT_EQ(confirm->getBackground()->getChildByTag(TKConfirmLayer::kErrorPictureTag), nullptr);
}

TEST_F(Confirm, ScreenshotOfAServerError) {
  TKConfirmLayer* confirm = ask("SERVER_ERROR", nullptr);
  confirm->setOpenEffect(false);
  pump.step(20, 1.0 / 60);  // the open effect has finished
  const std::string path = screenshot("dlg_confirm_server_error.png", 1024, 768);
  EXPECT_TRUE(std::filesystem::exists(path));
  // The panel's middle is drawn (not the black of the cleared screen).
  std::vector<uint8_t> px = testkit::readPixels(512, 384, 1, 1);
  EXPECT_GT(px[0] + px[1] + px[2], 200);
}

TEST_F(Confirm, OkRunsOnlyItsActionAndClearsAll) {
  Answers* answers = Answers::create();
  TKConfirmLayer* confirm = ask("normal", answers);
  confirm->onOkClick(nullptr, 0);
  EXPECT_EQ(answers->ok, 1);
  EXPECT_EQ(answers->cancel, 0);
  EXPECT_EQ(answers->closed, 0);  // the close action is only held
  EXPECT_EQ(confirm->getOkFunction(), nullptr);
  EXPECT_EQ(confirm->getCancelFunction(), nullptr);
  EXPECT_EQ(confirm->getCloseFunction(), nullptr);
  EXPECT_EQ(gamekit::currentPopup(), nullptr);  // closed
  // The next question without actions runs nothing on either button.
  manager()->showPopup(confirm, true, nullptr, nullptr, true);
  confirm->onOkClick(nullptr, 0);
  confirm->onCancelClick(nullptr, 0);
  EXPECT_EQ(answers->ok, 1);
  EXPECT_EQ(answers->cancel, 0);
}

TEST_F(Confirm, CancelRunsOnlyItsAction) {
  Answers* answers = Answers::create();
  TKConfirmLayer* confirm = ask("QUIT_GAME", answers);
  confirm->onCancelClick(nullptr, 0);
  EXPECT_EQ(answers->ok, 0);
  EXPECT_EQ(answers->cancel, 1);
  EXPECT_EQ(confirm->getOkFunction(), nullptr);
}

TEST_F(Confirm, AnActionThatAsksAgainGetsItsQuestionShown) {
  Answers* answers = Answers::create();
  TKConfirmLayer* confirm = ask("normal", nullptr);
  confirm->setOkFunction(answers->call(callfunc_selector(Answers::askAgain)));
  confirm->onOkClick(nullptr, 0);
  EXPECT_EQ(answers->ok, 1);
  ASSERT_EQ(gamekit::currentPopup(), confirm);  // the second question is up
  EXPECT_EQ(confirm->getInfoLabel()->getString(), std::string("second question"));
  ASSERT_NE(confirm->getOkFunction(), nullptr);  // with its own action
  confirm->onOkClick(nullptr, 0);
  EXPECT_EQ(answers->ok, 2);
}

TEST_F(Confirm, OneDialogAcrossOpenAndCloseCyclesFreedByPurge) {
  TKConfirmLayer* confirm = TKConfirmLayer::shared();
  const unsigned int kept = confirm->retainCount();
  for (int i = 0; i < 5; ++i) {
    ask("normal", nullptr)->onOkClick(nullptr, 0);
    pump.step(15, 1.0 / 60);
  }
  drainQueue();  // the open notices hold the dialog until delivered
  // What the cycles handed to the autorelease pool goes with it.
  CCPoolManager::sharedPoolManager()->pop();
  CCPoolManager::sharedPoolManager()->push();
  EXPECT_EQ(TKConfirmLayer::shared(), confirm);
  EXPECT_EQ(confirm->retainCount(), kept);  // nothing left holding it
  EXPECT_EQ(popups->getChildrenCount(), 0u);
  // purgePopup lets the singleton go; the next shared() builds a new one.
  confirm->retain();
  confirm->purgePopup();
  EXPECT_EQ(confirm->retainCount(), kept);  // only the test's reference now
  confirm->release();
  EXPECT_EQ(TKConfirmLayer::shared()->getInfo(), "");  // a fresh dialog
}

// --- the cash question

class CashConfirm : public dlgtest::DlgTest {};

TEST_F(CashConfirm, CheckBoxSwitchesTheStoredSetting) {
  TKStaticData::shared()->setConfirmCash(1);
  TKConfirmCashLayer* cash = TKConfirmCashLayer::shared();
  cash->setInfo("Spend 5 gems?");
  manager()->showPopup(cash, true, nullptr, nullptr, true);
  ASSERT_NE(cash->getTick(), nullptr);
  EXPECT_EQ(cash->getInfoLabel()->getString(), std::string("Spend 5 gems?"));
  EXPECT_FALSE(cash->getTick()->isVisible());
  EXPECT_TRUE(TKConfirmCashLayer::needConfirm());
  cash->onCheckBoxClick(nullptr, 0);  // ticked: never ask again
  EXPECT_TRUE(cash->getTick()->isVisible());
  EXPECT_EQ(CCUserDefault::sharedUserDefault()->getIntegerForKey("TK_CONFIRMCASH", -1), 0);
  EXPECT_FALSE(TKConfirmCashLayer::needConfirm());
  cash->onCheckBoxClick(nullptr, 0);  // unticked: ask again
  EXPECT_FALSE(cash->getTick()->isVisible());
  EXPECT_EQ(CCUserDefault::sharedUserDefault()->getIntegerForKey("TK_CONFIRMCASH", -1), 1);
  EXPECT_TRUE(TKConfirmCashLayer::needConfirm());
}

TEST_F(CashConfirm, AnswersRunOnceAndClear) {
  Answers* answers = Answers::create();
  TKConfirmCashLayer* cash = TKConfirmCashLayer::shared();
  cash->setOkFunction(answers->call(callfunc_selector(Answers::onOk)));
  cash->setCancelFunction(answers->call(callfunc_selector(Answers::onCancel)));
  manager()->showPopup(cash, true, nullptr, nullptr, true);
  cash->onOkClick(nullptr, 0);
  cash->onOkClick(nullptr, 0);
  EXPECT_EQ(answers->ok, 1);
  EXPECT_EQ(answers->cancel, 0);
  EXPECT_EQ(cash->getCancelFunction(), nullptr);
  EXPECT_EQ(gamekit::currentPopup(), nullptr);
}

// --- the two-tap button

class ConfirmButtons : public dlgtest::DlgTest {
 protected:
  TKConfirmButton* place(float x) {
    TKConfirmButton* b = TKConfirmButton::create(
        TKTextureController::shared()->createScale9Sprite("greenNormalBtn.png"));
    b->setPreferredSize(CCSize(180, 60));
    b->setPosition(CCPoint(x, 300));
    scene->addChild(b);
    return b;
  }
  // A touch that begins on the button (view coordinates: y down).
  bool tap(TKConfirmButton* b) {
    CCTouch* touch = new CCTouch();
    touch->setTouchInfo(1, b->getPositionX(), 768 - b->getPositionY());
    const bool claimed = b->ccTouchBegan(touch, nullptr);
    if (claimed) b->ccTouchEnded(touch, nullptr);
    touch->release();
    return claimed;
  }
  std::string hint() {
    TKShowScrollingText* text = TKShowScrollingText::getCurrent();
    return text != nullptr && text->getLabel() != nullptr ? text->getLabel()->getString() : "";
  }
  void posted(CCObject* object) { armedNotices.push_back(object); }
  std::vector<CCObject*> armedNotices;
};

// Listens to "updateConfirmBtn" for the test.
class NoticeEar : public CCObject {
 public:
  void heard(CCObject* o) { senders.push_back(o); }
  std::vector<CCObject*> senders;
};

TEST_F(ConfirmButtons, TwoTapsWithConfirmationOn) {
  TKStaticData::shared()->setConfirmCash(1);
  NoticeEar ear;
  CCSafeNotificationCenter::sharedNotificationCenter()->addObserver(
      &ear, callfuncO_selector(NoticeEar::heard), "updateConfirmBtn", nullptr);
  TKConfirmButton* a = place(300);
  TKConfirmButton* b = place(700);
  EXPECT_EQ(a->getTotalTimes(), 2);

  ASSERT_TRUE(tap(a));  // armed: pulses, hint, notice
  EXPECT_TRUE(a->isArmed());
  EXPECT_FALSE(a->getCanhandle());
  EXPECT_GT(a->numberOfRunningActions(), 0u);
  EXPECT_EQ(hint(), "cashconfirm3");  // the text's key (no language loaded)
  ASSERT_EQ(ear.senders.size(), 1u);
  EXPECT_EQ(ear.senders[0], a);

  ASSERT_TRUE(tap(b));  // the other button's first tap disarms the first
  EXPECT_FALSE(a->isArmed());
  EXPECT_EQ(a->getTapCount(), 0);
  EXPECT_EQ(a->numberOfRunningActions(), 0u);
  EXPECT_FLOAT_EQ(a->getScale(), 1.0f);
  EXPECT_TRUE(b->isArmed());

  ASSERT_TRUE(tap(b));  // second tap: confirmed
  EXPECT_TRUE(b->getCanhandle());
  EXPECT_FALSE(b->isArmed());
  EXPECT_EQ(b->numberOfRunningActions(), 0u);
  ASSERT_TRUE(tap(b));  // further taps change nothing
  EXPECT_TRUE(b->getCanhandle());
  EXPECT_EQ(b->getTapCount(), 2);
  EXPECT_EQ(ear.senders.size(), 2u);

  b->resetState(0);
  EXPECT_FALSE(b->getCanhandle());
  EXPECT_EQ(b->getTapCount(), 0);
  CCSafeNotificationCenter::sharedNotificationCenter()->removeObserver(&ear, "updateConfirmBtn");
}

TEST_F(ConfirmButtons, OneTapWithConfirmationOff) {
  TKStaticData::shared()->setConfirmCash(0);
  if (TKShowScrollingText* old = TKShowScrollingText::getCurrent()) old->disposeScrollingText();
  TKConfirmButton* a = place(300);
  EXPECT_EQ(a->getTotalTimes(), 1);
  ASSERT_TRUE(tap(a));
  EXPECT_TRUE(a->getCanhandle());
  EXPECT_FALSE(a->isArmed());
  EXPECT_EQ(hint(), "");
}

TEST_F(ConfirmButtons, ATapBesideTheButtonCountsNothing) {
  TKStaticData::shared()->setConfirmCash(1);
  TKConfirmButton* a = place(300);
  CCTouch* touch = new CCTouch();
  touch->setTouchInfo(1, 600, 100);
  EXPECT_FALSE(a->ccTouchBegan(touch, nullptr));
  touch->release();
  EXPECT_EQ(a->getTapCount(), 0);
  EXPECT_FALSE(a->isArmed());
}

}  // namespace

namespace {

// On a small screen every modal close frees the dialog; the next question
// builds a new one, and nothing is left behind after many cycles.
class SmallScreen : public dlgtest::DlgTest {
 protected:
  void SetUp() override {
    DlgTest::SetUp();
    saved = TillKeep::TKGlobalData::shared()->smallScreen;
    TillKeep::TKGlobalData::shared()->smallScreen = true;
  }
  void TearDown() override {
    TillKeep::TKGlobalData::shared()->smallScreen = saved;
    DlgTest::TearDown();
  }
  bool saved = false;
};

TEST_F(SmallScreen, EveryCloseFreesTheQuestion) {
  for (int i = 0; i < 4; ++i) {
    TillKeep::TKConfirmLayer* confirm = TillKeep::TKConfirmLayer::shared();
    confirm->setInfo("question " + std::to_string(i));
    TillKeep::TKPopupManager::shared()->showPopup(confirm, true, nullptr, nullptr, true);
    ASSERT_EQ(gamekit::currentPopup(), confirm);
    confirm->onCancelClick(nullptr, 0);
    pump.step(15, 1.0 / 60);
    drainQueue();
    EXPECT_EQ(gamekit::currentPopup(), nullptr);
    // A fresh dialog: the old one and its texts are gone.
    EXPECT_EQ(TillKeep::TKConfirmLayer::shared()->getInfo(), "");
  }
  EXPECT_EQ(popups->getChildrenCount(), 0u);
}

}  // namespace
