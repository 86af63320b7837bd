// Layouts made with the layout writer (tools/layout/layouts/*.json ->
// Resources/layouts/*.ccbi): an animated farm scene (a looping day
// timeline, a nested walking hen used twice, frame swaps, a particle fire)
// and a dialog on top that pops in with a sound, binds its nodes to this
// demo's members and calls back on its menu item and button.
//
//   "Collect" or the hen in the dialog   close the dialog (timeline "Close")
//   click / tap the scene                open it again (timeline "Open")

#include "DemoRegistry.h"
#include "extensions.h"

USING_NS_CC;
using namespace engine2d::extension;

namespace {

/// Reads a layout file of the resources; null when it cannot be read.
CCNode* readLayout(const char* file, CCObject* owner) {
  unsigned long size = 0;
  unsigned char* bytes = CCFileUtils::sharedFileUtils()->getFileData(file, "rb", &size);
  if (bytes == nullptr) {
    return nullptr;
  }
  CCData* data = new CCData(bytes, size);
  delete[] bytes;
  CCBReader* reader = new CCBReader(CCNodeLoaderLibrary::sharedCCNodeLoaderLibrary());
  CCNode* root =
      reader->readNodeGraphFromData(data, owner, CCDirector::sharedDirector()->getWinSize());
  reader->release();
  data->release();
  return root;
}

class LayoutDemo : public CCLayer, public CCBSelectorResolver, public CCBMemberVariableAssigner {
 public:
  static LayoutDemo* create() {
    LayoutDemo* demo = new LayoutDemo();
    if (demo->init() && demo->load()) {
      demo->autorelease();
      return demo;
    }
    delete demo;
    return nullptr;
  }

  bool load() {
    CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("sprites/farm.plist");
    CCNode* farm = readLayout("layouts/demo_scene.ccbi", this);
    m_dialog = readLayout("layouts/demo_dialog.ccbi", this);
    if (farm == nullptr || m_dialog == nullptr) {
      CCLog("demo: the layouts could not be read");
      return false;
    }
    addChild(farm);
    addChild(m_dialog);
    setTouchMode(kCCTouchesOneByOne);
    setTouchEnabled(true);
    return true;
  }

  // --- bindings ---
  bool onAssignCCBMemberVariable(CCObject*, const char* name, CCNode* node) override {
    const std::string member = name;
    if (member == "m_title") {
      m_title = dynamic_cast<CCLabelTTF*>(node);
    } else if (member == "m_panel" || member == "m_collect" || member == "m_cloud") {
      // Held by the tree; nothing more to do with them here.
    } else {
      return false;
    }
    return true;
  }

  SEL_MenuHandler onResolveCCBCCMenuItemSelector(CCObject*, const char* name) override {
    return std::string(name) == "onClose" ? menu_selector(LayoutDemo::onClose) : nullptr;
  }
  SEL_CCControlHandler onResolveCCBCCControlSelector(CCObject*, const char* name) override {
    return std::string(name) == "onCollect" ? cccontrol_selector(LayoutDemo::onCollect) : nullptr;
  }
  SEL_CallFuncN onResolveCCBCCCallFuncSelector(CCObject*, const char* name) override {
    const std::string callback = name;
    if (callback == "onOpened") return callfuncN_selector(LayoutDemo::onOpened);
    if (callback == "onClosed") return callfuncN_selector(LayoutDemo::onClosed);
    return nullptr;
  }

  // --- callbacks ---
  void onClose(CCObject*) { close(); }
  void onCollect(CCObject*, unsigned int) {
    if (m_title != nullptr) m_title->setString("Collected!");
    close();
  }
  void onOpened(CCNode*) { CCLog("demo: dialog open"); }
  void onClosed(CCNode*) {
    m_dialog->setVisible(false);
    CCLog("demo: dialog closed");
  }

  bool ccTouchBegan(CCTouch*, CCEvent*) override {
    if (!m_dialog->isVisible()) {
      if (m_title != nullptr) m_title->setString("Harvest ready!");
      m_dialog->setVisible(true);
      timelines()->runAnimationsForSequenceNamed("Open");
      return true;
    }
    return false;
  }

 private:
  CCBAnimationManager* timelines() {
    return static_cast<CCBAnimationManager*>(m_dialog->getUserObject());
  }
  void close() { timelines()->runAnimationsForSequenceNamed("Close"); }

  CCNode* m_dialog = nullptr;
  CCLabelTTF* m_title = nullptr;
};

CCScene* makeLayoutScene() {
  LayoutDemo* demo = LayoutDemo::create();
  if (demo == nullptr) {
    return nullptr;
  }
  CCScene* scene = CCScene::create();
  scene->addChild(demo);
  return scene;
}

demo::Registration reg("Layouts", &makeLayoutScene);

}  // namespace
