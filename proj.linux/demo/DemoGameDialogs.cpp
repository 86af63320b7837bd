// The game's shared questions, lists and information dialogs, each opened
// with a button through the popup manager (layouts in Resources/, written
// from tools/layout/layouts/dialogs):
//
//   "Question"        the OK/cancel question; the answer is logged
//   "Server error"    the same question with the wide OK button
//   "Cash question"   the question before cash is spent, with its check box
//   "Confirm button"  a button that needs two taps while confirmation is on
//   "1,000 rows"      a list adapter of 1,000 rows; a tap on a row shows the
//                     item tip of a product, a drag hides it
//   "Item tip"        the tip of a workshop product with its go button
//   "Gender"          the gender choice ("user/ChangeSex" once changed)
//   "Special tree", "Rare forest"   the shop's introductions
//   "Level hint"      the band that a map object opens later (a click hides it)
//   "Version update"  the prompt to install a newer version
//   "Loading"         the loading popup with its running bar (a click closes it)

#include <string>

#include "Controller/TKItemTipController.h"
#include "DemoRegistry.h"
#include "Ext/TKConfirmLayer.h"
#include "Ext/TKLocalization.h"
#include "Ext/TKPopupManager.h"
#include "Ext/TKTextureController.h"
#include "Util/Conf/TKStaticData.h"
#include "View/Dlg/ChooseGender/TKChooseGenderConfirmDlg.h"
#include "View/Dlg/Confirm/TKConfirmButton.h"
#include "View/Dlg/Confirm/TKConfirmCashLayer.h"
#include "View/Dlg/LevelOpen/TKLevelOpenLayer.h"
#include "View/Dlg/Loading/loadScreen.h"
#include "View/Dlg/SpeTree/TKSpeTreePop.h"
#include "View/Dlg/RareForest/TKRareForestLayer.h"
#include "View/Dlg/TableViewExt/TKTableViewExt.h"
#include "View/Dlg/VersionUpdate/TKVersionUpdateLayer.h"
#include "extensions.h"

USING_NS_CC;
using namespace engine2d::extension;
using namespace TillKeep;

namespace {

// The products whose tips the list shows, round and round.
const char* const kProducts[] = {"320001", "320002", "320003", "100005", "350011"};

const int kRowWidth = 200;
const int kRowHeight = 40;

// Where the rows show their item tips (the demo's layer).
CCNode* s_tipParent = nullptr;

// A list row: a cream band with its number.
class DemoRow : public TKCellBase {
 public:
  static DemoRow* create() {
    DemoRow* row = new DemoRow();
    if (!row->init()) {
      delete row;
      return nullptr;
    }
    row->autorelease();
    return row;
  }
  bool init() override {
    CCScale9Sprite* band = TKTextureController::shared()->createScale9Sprite("achieveTipBg.png");
    band->setPreferredSize(CCSize(kRowWidth - 8, kRowHeight - 4));
    band->setAnchorPoint(CCPoint(0, 0));
    band->setPosition(CCPoint(4, 2));
    addChild(band);
    m_label = CCLabelTTF::create("", "CCBackBeatRegular.ttf", 14);
    m_label->setColor(ccc3(92, 64, 23));
    m_label->setAnchorPoint(CCPoint(0, 0.5f));
    m_label->setPosition(CCPoint(16, kRowHeight / 2));
    addChild(m_label);
    return true;
  }
  void drawCell(int index) override {
    m_label->setString(("Row " + std::to_string(index + 1) + " of 1,000").c_str());
  }
  void onCellTouched(int index) override {
    if (s_tipParent == nullptr) return;
    TKItemTipController::shared()->addItemTip(
        s_tipParent, convertToWorldSpace(CCPoint(kRowWidth / 2, 0)), kProducts[index % 5], false);
  }

 private:
  CCLabelTTF* m_label = nullptr;
};

class GameDialogsDemo : public CCLayerColor {
 public:
  static GameDialogsDemo* create() {
    GameDialogsDemo* demo = new GameDialogsDemo();
    if (demo->initWithColor(ccc4(70, 120, 60, 255)) && demo->build()) {
      demo->autorelease();
      return demo;
    }
    delete demo;
    return nullptr;
  }

  // The list and a question show at once (and in the headless picture).
  void onEnter() override {
    CCLayerColor::onEnter();
    s_tipParent = this;
    list(nullptr);
    question(nullptr);
  }

  void onExit() override {
    s_tipParent = nullptr;
    TKPopupManager* manager = TKPopupManager::shared();
    while (manager->getCurrentPopup() != nullptr) {
      TKPopup* current = manager->getCurrentPopup();
      manager->closePopup();
      if (manager->getCurrentPopup() == current) break;
    }
    CCLayerColor::onExit();
  }

  void answered() { CCLog("demo: the question was answered with OK"); }
  void declined() { CCLog("demo: the question was answered with cancel"); }
  void spend(CCObject* sender, unsigned int) {
    TKConfirmButton* button = static_cast<TKConfirmButton*>(sender);
    if (TKConfirmCashLayer::needConfirm() && !button->getCanhandle()) return;
    button->resetState(0);
    CCLog("demo: 5 cash spent");
  }

  void registerWithTouchDispatcher() override {
    CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, -300, false);
  }

  // A click anywhere hides the level hint, as a touch of the farm does,
  // and ends the loading popup; the touch goes on to what lies below.
  bool ccTouchBegan(CCTouch*, CCEvent*) override {
    if (TKLevelOpenLayer::shared()->getIsShow()) TKLevelOpenLayer::shared()->hide();
    if (TKPopupManager::shared()->getCurrentPopup() == loadScreen::shared()) {
      loadScreen::shared()->close();
    }
    return false;
  }

 private:
  bool build() {
    TKLocalization* texts = TKLocalization::sharedLocalization();
    texts->setLanguage("en");
    texts->Read_localizationxml();
    TKStaticData::shared()->setConfirmCash(1);

    const CCSize win = CCDirector::sharedDirector()->getWinSize();
    CCMenu* menu = CCMenu::create();
    struct Entry {
      const char* name;
      SEL_MenuHandler handler;
    } entries[] = {
        {"Question", menu_selector(GameDialogsDemo::question)},
        {"Server error", menu_selector(GameDialogsDemo::serverError)},
        {"Cash question", menu_selector(GameDialogsDemo::cashQuestion)},
        {"1,000 rows", menu_selector(GameDialogsDemo::list)},
        {"Item tip", menu_selector(GameDialogsDemo::itemTip)},
        {"Gender", menu_selector(GameDialogsDemo::gender)},
        {"Special tree", menu_selector(GameDialogsDemo::specialTree)},
        {"Rare forest", menu_selector(GameDialogsDemo::rareForest)},
        {"Level hint", menu_selector(GameDialogsDemo::levelHint)},
        {"Version update", menu_selector(GameDialogsDemo::versionUpdate)},
        {"Loading", menu_selector(GameDialogsDemo::loading)},
    };
    // Two columns of buttons on the left, the list on the right.
    int i = 0;
    for (const Entry& e : entries) {
      CCMenuItemSprite* item = CCMenuItemSprite::create(
          button(e.name, ccc3(40, 70, 40)), button(e.name, ccc3(200, 150, 60)), this, e.handler);
      const float column = i < 6 ? 0.0f : 125.0f;
      const int rowInColumn = i < 6 ? i : i - 6;
      item->setPosition(
          CCPoint(-win.width / 2 + 70 + column, win.height / 2 - 24 - rowInColumn * 32.0f));
      menu->addChild(item);
      ++i;
    }
    addChild(menu, 1);

    // A cash button that needs two taps while the cash confirmation is on.
    m_cashButton = TKConfirmButton::create(
        TKTextureController::shared()->createScale9Sprite("greenNormalBtn.png"));
    m_cashButton->setTitleForState(CCString::create("Spend 5 cash"), CCControlStateNormal);
    m_cashButton->setTitleTTFSizeForState(16, CCControlStateNormal);
    m_cashButton->setPreferredSize(CCSize(140, 36));
    m_cashButton->setPosition(CCPoint(90, 40));
    m_cashButton->addTargetWithActionForControlEvents(
        this, cccontrol_selector(GameDialogsDemo::spend), CCControlEventTouchUpInside);
    addChild(m_cashButton, 1);

    m_popups = CCNode::create();
    addChild(m_popups, 10);
    setTouchEnabled(true);
    return true;
  }

  static CCNode* button(const char* name, const ccColor3B& colour) {
    CCLayerColor* tile = CCLayerColor::create(ccc4(colour.r, colour.g, colour.b, 255), 120, 28);
    CCLabelTTF* label = CCLabelTTF::create(name, "Helvetica", 14);
    label->setPosition(CCPoint(60, 14));
    tile->addChild(label);
    return tile;
  }

  void show(TKPopup* popup) {
    TKPopupManager::shared()->showPopup(popup, true, nullptr, m_popups, true);
  }

  void ask(const char* type) {
    TKLocalization* texts = TKLocalization::sharedLocalization();
    TKConfirmLayer* confirm = TKConfirmLayer::shared();
    const bool error = std::string(type) == TKConfirmLayer::SERVER_ERROR;
    confirm->setInfo(error ? texts->getRawText("server_error") : "Give up this order?");
    confirm->setOkTextStr(error ? texts->getRawText("refresh_game") : texts->getRawText("ok"));
    confirm->setCancelTextStr(texts->getRawText("cancel"));
    confirm->setType(type);
    confirm->setOkFunction(CCCallFunc::create(this, callfunc_selector(GameDialogsDemo::answered)));
    confirm->setCancelFunction(
        CCCallFunc::create(this, callfunc_selector(GameDialogsDemo::declined)));
    show(confirm);
  }
  void question(CCObject*) { ask(TKConfirmLayer::NORMAL); }
  void serverError(CCObject*) { ask(TKConfirmLayer::SERVER_ERROR); }
  void cashQuestion(CCObject*) {
    TKConfirmCashLayer* cash = TKConfirmCashLayer::shared();
    cash->setInfo("Spend 5 cash to finish at once?");
    cash->setOkFunction(CCCallFunc::create(this, callfunc_selector(GameDialogsDemo::answered)));
    show(cash);
  }
  void list(CCObject*) {
    if (m_list == nullptr) {
      m_list = TKTableViewExt<DemoRow>::create();
      const CCSize win = CCDirector::sharedDirector()->getWinSize();
      m_list->setPosition(CCPoint(win.width - kRowWidth - 10, 10));
      addChild(m_list, 2);
      m_list->setProperty(1000, kCCScrollViewDirectionVertical, kRowWidth,
                          static_cast<int>(win.height) - 20, kRowWidth, kRowHeight);
    } else {
      m_list->setVisible(!m_list->isVisible());
    }
  }
  void itemTip(CCObject*) {
    const CCSize win = CCDirector::sharedDirector()->getWinSize();
    TKItemTipController::shared()->addItemTip(this, CCPoint(win.width / 2, win.height / 2),
                                              "320001", true);
  }
  void gender(CCObject*) { show(TKChooseGenderConfirmDlg::shared()); }
  void specialTree(CCObject*) { show(TKSpeTreePop::shared()); }
  void rareForest(CCObject*) { show(TKRareForestLayer::shared()); }
  void levelHint(CCObject*) {
    TKLevelOpenLayer* hint = TKLevelOpenLayer::shared();
    hint->setLevelInfo(TKLocalization::sharedLocalization()->getTextEx("level_open", "12"));
    hint->setIntroInfo("The bakery opens at level 12.");
    show(hint);
  }
  void versionUpdate(CCObject*) { show(TKVersionUpdateLayer::shared()); }
  void loading(CCObject*) { show(loadScreen::shared()); }

  CCNode* m_popups = nullptr;
  TKTableViewExt<DemoRow>* m_list = nullptr;
  TKConfirmButton* m_cashButton = nullptr;
};

CCScene* makeGameDialogsScene() {
  GameDialogsDemo* demo = GameDialogsDemo::create();
  if (demo == nullptr) return nullptr;
  CCScene* scene = CCScene::create();
  scene->addChild(demo);
  return scene;
}

demo::Registration reg("Game dialogs", &makeGameDialogsScene);

}  // namespace
