// The game's dialog framework: dialogs reach the screen through the popup
// manager (queue, modal backdrop, open effect, scaling from the 1024 x 768
// design size), a page loads into the scene without it, and a progress bar
// animates at its speed. The layout is Resources/layouts/demo_popup.ccbi
// (tools/layout/layouts/demo_popup.json); its Close button is bound by name.
//
//   "Modal dialog"     a modal dialog with its backdrop and open effect
//   "Two in a row"     two dialogs queued: the second comes when the first closes
//   "Over the top"     a dialog over the current one, which comes back after it
//   "Page"             the layout as a page without backdrop (click it to close)
//   "Progress"         the bar fills by 25 percent at 50 percent a second
//
// A modal dialog opens by itself when the demo starts.

#include <string>

#include "DemoRegistry.h"
#include "Ext/TKPopupManager.h"
#include "View/Dlg/UIBaseClass/GameUIFactory.h"
#include "View/Widget/TKProgressBar.h"
#include "extensions.h"

USING_NS_CC;
using namespace engine2d::extension;
using TillKeep::GameUIFactory;
using TillKeep::TKPopupManager;
using TillKeep::TKProgressBar;

namespace {

// A hand-written dialog over the demo layout.
class DemoDialog : public GameUIFactory {
 public:
  static DemoDialog* create(const std::string& title, const std::string& text, int tag) {
    DemoDialog* dialog = new DemoDialog();
    dialog->m_titleText = title;
    dialog->m_bodyText = text;
    dialog->setCCBFileName("layouts/demo_popup.ccbi");
    dialog->setPopupTag(tag);
    dialog->autorelease();
    return dialog;
  }

  bool onAssignCCBMemberVariable(CCObject*, const char* name, CCNode* node) override {
    const std::string member = name;
    if (member == "m_title") {
      m_title = dynamic_cast<CCLabelTTF*>(node);
    } else if (member == "m_text") {
      m_text = dynamic_cast<CCLabelTTF*>(node);
    } else if (member != "m_panel" && member != "m_close") {
      return false;
    }
    return true;
  }
  SEL_CCControlHandler onResolveCCBCCControlSelector(CCObject*, const char* name) override {
    return std::string(name) == "onCloseButtonClick"
               ? cccontrol_selector(GameUIFactory::onCloseButtonClick)
               : nullptr;
  }
  void onActive() override {
    if (m_title != nullptr) m_title->setString(m_titleText.c_str());
    if (m_text != nullptr) m_text->setString(m_bodyText.c_str());
  }
  void onClose() override { CCLog("demo: dialog '%s' closes", m_titleText.c_str()); }

 private:
  std::string m_titleText;
  std::string m_bodyText;
  CCLabelTTF* m_title = nullptr;
  CCLabelTTF* m_text = nullptr;
};

// A page: the same layout loaded straight into the scene; a click closes it.
class DemoPage : public DemoDialog {};

class DialogsDemo : public CCLayerColor {
 public:
  static DialogsDemo* create() {
    DialogsDemo* demo = new DialogsDemo();
    if (demo->initWithColor(ccc4(60, 110, 60, 255)) && demo->build()) {
      demo->autorelease();
      return demo;
    }
    delete demo;
    return nullptr;
  }

  ~DialogsDemo() override { CC_SAFE_RELEASE(m_page); }

  void onEnter() override {
    CCLayerColor::onEnter();
    modal(nullptr);
  }

  // Dialogs live on the manager; none outlives this scene's container.
  void onExit() override {
    TKPopupManager* manager = TKPopupManager::shared();
    while (manager->getCurrentPopup() != nullptr) {
      TillKeep::TKPopup* current = manager->getCurrentPopup();
      manager->closePopup();
      if (manager->getCurrentPopup() == current) break;
    }
    if (m_page != nullptr && m_page->getDisplyObject() != nullptr &&
        m_page->getDisplyObject()->getParent() != nullptr) {
      m_page->close();
    }
    CCLayerColor::onExit();
  }

 private:
  bool build() {
    const CCSize win = CCDirector::sharedDirector()->getWinSize();
    CCMenu* menu = CCMenu::create();
    const char* names[] = {"Modal dialog", "Two in a row", "Over the top", "Page", "Progress"};
    SEL_MenuHandler handlers[] = {
        menu_selector(DialogsDemo::modal), menu_selector(DialogsDemo::twoInARow),
        menu_selector(DialogsDemo::overTheTop), menu_selector(DialogsDemo::page),
        menu_selector(DialogsDemo::progress)};
    for (int i = 0; i < 5; ++i) {
      CCMenuItemSprite* item =
          CCMenuItemSprite::create(button(names[i], ccc3(40, 70, 40)),
                                   button(names[i], ccc3(200, 150, 60)), this, handlers[i]);
      item->setPosition(CCPoint(-win.width / 2 + 80, win.height / 2 - 40 - i * 34.0f));
      menu->addChild(item);
    }
    addChild(menu, 1);
    // The dialogs' container (the popup layer of the game's UI).
    m_popups = CCNode::create();
    addChild(m_popups, 10);
    CCSprite* barPicture = CCSprite::createWithSpriteFrame(loadFarmFrame("cloud.png"));
    if (barPicture != nullptr) {
      m_bar = TKProgressBar::create(this, barPicture);
      m_bar->setSpeed(50);
      m_bar->setPosition(CCPoint(win.width / 2 + 60, 40));
      CCLayerColor* back = CCLayerColor::create(ccc4(30, 40, 30, 255), 110, 50);
      back->ignoreAnchorPointForPosition(false);
      m_bar->setBackground(back);
      addChild(m_bar, 2);
    }
    return true;
  }

  static CCNode* button(const char* name, const ccColor3B& colour) {
    CCLayerColor* tile = CCLayerColor::create(ccc4(colour.r, colour.g, colour.b, 255), 140, 28);
    CCLabelTTF* label = CCLabelTTF::create(name, "Helvetica", 16);
    label->setPosition(CCPoint(70, 14));
    tile->addChild(label);
    return tile;
  }

  static CCSpriteFrame* loadFarmFrame(const char* name) {
    CCSpriteFrameCache* frames = CCSpriteFrameCache::sharedSpriteFrameCache();
    frames->addSpriteFramesWithFile("sprites/farm.plist");
    return frames->spriteFrameByName(name);
  }

  void show(DemoDialog* dialog, bool pushBack = true) {
    TKPopupManager::shared()->showPopup(dialog, true, nullptr, m_popups, pushBack);
  }

  void modal(CCObject*) {
    show(DemoDialog::create("Popup manager",
                            "A modal dialog: the backdrop dims the scene and takes every "
                            "touch until Close.",
                            2450));
  }
  void twoInARow(CCObject*) {
    show(DemoDialog::create("First", "Close me: the second dialog waits in the queue.", 2451));
    show(DemoDialog::create("Second", "I came up when the first one closed.", 2452));
  }
  void overTheTop(CCObject*) {
    if (TKPopupManager::shared()->getCurrentPopup() == nullptr) modal(nullptr);
    TKPopupManager::shared()->pushAndShowPopup(
        DemoDialog::create("On top", "Close me and the dialog below comes back.", 2453), true,
        nullptr, m_popups);
  }
  void page(CCObject*) {
    if (m_page == nullptr) {
      m_page = DemoDialog::create("Page", "Loaded straight into the scene, no backdrop.", 2460);
      m_page->retain();
    }
    m_page->readCcbiFile("layouts/demo_popup.ccbi", "DemoPage", m_popups, 2460, 0, false);
  }
  void progress(CCObject*) {
    if (m_bar == nullptr) return;
    if (m_bar->getPercentage() >= 100) m_bar->progressDirectTo(0);
    m_bar->progressBy(25);
  }

  CCNode* m_popups = nullptr;
  DemoDialog* m_page = nullptr;
  TKProgressBar* m_bar = nullptr;
};

CCScene* makeDialogsScene() {
  DialogsDemo* demo = DialogsDemo::create();
  if (demo == nullptr) return nullptr;
  CCScene* scene = CCScene::create();
  scene->addChild(demo);
  return scene;
}

demo::Registration reg("Dialogs", &makeDialogsScene);

}  // namespace
