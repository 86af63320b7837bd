// Layout files through the game's loader library and the kept layout bytes.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "Controller/TKCCBDataManager.h"
#include "Ext/CCBLoaders/TKConfirmButtonLoader.h"
#include "Ext/CCBLoaders/TKControlButtonLoader.h"
#include "Ext/CCBLoaders/TKScale9SpriteLoader.h"
#include "Ext/CCBLoaders/TKSpriteLoader.h"
#include "Ext/CCBLoaders/TKUrlSpriteLoader.h"
#include "Ext/TKCCBHelper.h"
#include "Ext/webimage/TKUrlSprite.h"
#include "FixtureDialog.h"
#include "UiTestEnv.h"
#include "Util/Conf/TKGlobalData.h"
#include "View/Dlg/Confirm/TKConfirmButton.h"
#include "View/Widget/TKRoundnessLayer.h"
#include "gamekit/GameEnv.h"

namespace {

using namespace engine2d;
using namespace engine2d::extension;
using namespace TillKeep;
using uitest::FixtureCell;
using uitest::FixtureDialog;

// Scene tests that can also put a temporary directory first on the search path, for layouts a test
// later removes or adds.
class LayoutLoading : public uitest::SceneUiTest {
 protected:
  // A copy of a generated layout under a name of its own, in a directory on
  // the search path, so the test may remove the file.
  std::string copyLayout(const std::string& from, const std::string& as) {
    // The directory is made, and put first on the search path, once per test; later copies reuse
    // it.
    if (tempDir_.empty()) {
      tempDir_ = gamekit::makeTempDir();
      auto* files = CCFileUtils::sharedFileUtils();
      std::vector<std::string> paths = files->getSearchPaths();
      paths.insert(paths.begin(), tempDir_);
      files->setSearchPaths(paths);
    }
    // With default options copy_file fails if the target exists, so each name can be copied only
    // once per directory.
    std::filesystem::copy_file(uitest::uiDataDir() + from, tempDir_ + as);
    return tempDir_ + as;
  }
  std::string tempDir_;
};

TEST_F(LayoutLoading, LibraryHasTheGameLoaders) {
  CCNodeLoaderLibrary* library = getSharedCCNodeLoaderLibrary();
  // The shared library is a single instance, reached through both the game's getter and the
  // engine's.
  EXPECT_EQ(library, getSharedCCNodeLoaderLibrary());
  EXPECT_EQ(library, CCNodeLoaderLibrary::sharedCCNodeLoaderLibrary());
  EXPECT_NE(dynamic_cast<TKSpriteLoader*>(library->getCCNodeLoader("CCSprite")), nullptr);
  EXPECT_NE(dynamic_cast<TKScale9SpriteLoader*>(library->getCCNodeLoader("CCScale9Sprite")),
            nullptr);
  EXPECT_NE(dynamic_cast<TKControlButtonLoader*>(library->getCCNodeLoader("CCControlButton")),
            nullptr);
  EXPECT_NE(dynamic_cast<TKConfirmButtonLoader*>(library->getCCNodeLoader("TKConfirmButton")),
            nullptr);
  EXPECT_NE(dynamic_cast<TKUrlSpriteLoader*>(library->getCCNodeLoader("TKUrlSprite")), nullptr);
  EXPECT_NE(library->getCCNodeLoader("CCLabelTTF"), nullptr);  // the engine's, kept
}

TEST_F(LayoutLoading, ALayoutIsReadFromStorageOnce) {
  const std::string path = copyLayout("ui_test_cell.ccbi", "once_cell.ccbi");
  TKCCBDataManager* cache = TKCCBDataManager::shared();
  // Counts are read relative to before, because layouts cached by earlier tests stay in the shared
  // manager.
  const size_t before = cache->getCachedCount();
  FixtureDialog* owner = FixtureDialog::create();
  ASSERT_NE(readCCBFile("once_cell.ccbi", owner), nullptr);
  EXPECT_EQ(cache->getCachedCount(), before + 1);
  // Removing the file proves that the next read comes from the kept bytes, not from storage.
  std::filesystem::remove(path);
  // The second build parses the kept bytes.
  EXPECT_NE(readCCBFile("once_cell.ccbi", owner), nullptr);
  EXPECT_EQ(cache->getCachedCount(), before + 1);
}

TEST_F(LayoutLoading, AMissingLayoutIsKeptEmptyAndGivesNoTree) {
  FixtureDialog* owner = FixtureDialog::create();
  EXPECT_EQ(readCCBFile("late_layout.ccbi", owner), nullptr);
  CCNode* container = CCNode::create();
  // Tag 5, z order 5, modal. With no layout, nothing is added to the container.
  EXPECT_EQ(CCBLoadFile("late_layout.ccbi", container, owner, 5, 5, true, 0), nullptr);
  EXPECT_EQ(container->getChildrenCount(), 0u);
  // The file appearing later changes nothing: the empty bytes are kept.
  copyLayout("ui_test_cell.ccbi", "late_layout.ccbi");
  EXPECT_EQ(readCCBFile("late_layout.ccbi", owner), nullptr);
}

TEST_F(LayoutLoading, WithoutOwnerNothingIsRead) {
  const size_t before = TKCCBDataManager::shared()->getCachedCount();
  // With a null owner readCCBFile returns null and the cache count is unchanged, so nothing was
  // read or kept.
  EXPECT_EQ(readCCBFile("ui_test_dialog_never.ccbi", nullptr), nullptr);
  EXPECT_EQ(TKCCBDataManager::shared()->getCachedCount(), before);
}

TEST_F(LayoutLoading, SmallLayoutsArePrefixed) {
  FixtureDialog* owner = FixtureDialog::create();
  // miniLayout is set only around this read and reset at once, so later tests see it off. The
  // prefixed name is not found, hence null.
  TKGlobalData::shared()->miniLayout = true;
  CCNode* root = readCCBFile("ui_test_cell.ccbi", owner);  // "mini_ui_test_cell.ccbi"
  TKGlobalData::shared()->miniLayout = false;
  EXPECT_EQ(root, nullptr);
}

TEST_F(LayoutLoading, OwnerBindsMembersWhiteLabelsGetAnOutlineAndFramesComeFromTheIndex) {
  FixtureDialog* owner = FixtureDialog::create();
  CCNode* root = readCCBFile("ui_test_dialog.ccbi", owner);
  ASSERT_NE(root, nullptr);
  ASSERT_NE(owner->title, nullptr);
  ASSERT_NE(owner->note, nullptr);
  ASSERT_NE(owner->icon, nullptr);
  ASSERT_NE(owner->closeButton, nullptr);
  ASSERT_NE(owner->panel, nullptr);
  // _prepareTextDefinition gives the style the label would render with: the title has an outline
  // and the note has none.
  const ccFontDefinition white = owner->title->_prepareTextDefinition(false);
  EXPECT_TRUE(white.m_stroke.m_strokeEnabled);
  EXPECT_FLOAT_EQ(white.m_stroke.m_strokeSize, 4.0f);  // font 40 / 10
  EXPECT_EQ(white.m_stroke.m_strokeColor.r, 0);
  EXPECT_FALSE(owner->note->_prepareTextDefinition(false).m_stroke.m_strokeEnabled);
  // "sheet_green.png" has no sheet in the layout: the frame index finds it.
  CCSpriteFrame* sheetFrame =
      CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("sheet_green.png");
  ASSERT_NE(sheetFrame, nullptr);
  EXPECT_EQ(owner->icon->getTexture(), sheetFrame->getTexture());
  EXPECT_TRUE(owner->icon->getTextureRect().equals(sheetFrame->getRect()));
  // The panel's 600 x 400 size comes from the layout as loaded.
  EXPECT_TRUE(owner->panel->getContentSize().equals(CCSize(600, 400)));
}

TEST_F(LayoutLoading, ShellClassesAndAnEmptyImageName) {
  FixtureCell* owner = FixtureCell::create();
  // A minimal owner that accepts every member name, used to see which classes the loader built for
  // the layout's custom class names.
  struct ShellOwner : public CCNode, public CCBMemberVariableAssigner {
    bool onAssignCCBMemberVariable(CCObject*, const char* name, CCNode* node) override {
      const std::string member = name;
      if (member == "m_buy") buy = node;
      if (member == "m_avatar") avatar = node;
      if (member == "m_blank") blank = dynamic_cast<CCSprite*>(node);
      // Returning true for every name means the loader is never told that a member went unbound.
      return true;
    }
    CCNode* buy = nullptr;
    CCNode* avatar = nullptr;
    CCSprite* blank = nullptr;
  };
  ShellOwner* shells = new ShellOwner();
  shells->autorelease();
  ASSERT_NE(readCCBFile("ui_test_shells.ccbi", shells), nullptr);
  EXPECT_NE(dynamic_cast<TKConfirmButton*>(shells->buy), nullptr);
  EXPECT_NE(dynamic_cast<TKUrlSprite*>(shells->avatar), nullptr);
  ASSERT_NE(shells->blank, nullptr);
  EXPECT_TRUE(shells->blank->getContentSize().equals(CCSize(0, 0)));  // no frame set
  EXPECT_NE(owner, nullptr);
}

TEST_F(LayoutLoading, ModalLoadWrapsTheRootInABackdropOnceForATag) {
  FixtureDialog* owner = FixtureDialog::create();
  CCNode* container = CCNode::create();
  // Container, owner, tag 7, z order 3, modal. A modal load puts a TKRoundnessLayer backdrop with
  // that tag and z order into the container and places the root inside it.
  CCNode* root = CCBLoadFile("ui_test_cell.ccbi", container, owner, 7, 3, true, 0);
  ASSERT_NE(root, nullptr);
  auto* mask = dynamic_cast<TKRoundnessLayer*>(container->getChildByTag(7));
  ASSERT_NE(mask, nullptr);
  EXPECT_EQ(mask->getZOrder(), 3);
  EXPECT_EQ(root->getParent(), mask);
  // A second modal load onto the same tag attaches nothing but still hands
  // the caller its reference.
  CCNode* again = CCBLoadFile("ui_test_cell.ccbi", container, owner, 7, 3, true, 0);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->getParent(), nullptr);
  EXPECT_EQ(container->getChildrenCount(), 1u);
  // Not modal: attached even beside a child of the same tag.
  CCNode* plain = CCBLoadFile("ui_test_cell.ccbi", container, owner, 7, 1, false, 0);
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->getParent(), container);
  // There are now two children with tag 7: the backdrop and the plain root.
  EXPECT_EQ(container->getChildrenCount(), 2u);
  // Without container: the root alone.
  CCNode* loose = CCBLoadFile("ui_test_cell.ccbi", nullptr, owner, 7, 1, false, 0);
  ASSERT_NE(loose, nullptr);
  EXPECT_EQ(loose->getParent(), nullptr);
  // Each CCBLoadFile result carries a reference the caller must release, including the ones never
  // attached.
  for (CCNode* n : {root, again, plain, loose}) n->release();
  scene->addChild(container);  // the backdrop's fade runs and is cleaned up
}

TEST_F(LayoutLoading, CropAnimationGivesTheRootAndItsTimelines) {
  // Without an owner the crop read still gives a root and an animation manager; for a missing file
  // both are null.
  TKCropAnimation crop = readCropAnimation("ui_test_cell.ccbi", nullptr);
  ASSERT_NE(crop.root, nullptr);
  EXPECT_NE(crop.animationManager, nullptr);
  TKCropAnimation none = readCropAnimation("no_crop.ccbi", nullptr);
  EXPECT_EQ(none.root, nullptr);
  EXPECT_EQ(none.animationManager, nullptr);
}

TEST_F(LayoutLoading, TouchInsideTheBoundingBox) {
  CCTouch* touch = new CCTouch();
  touch->autorelease();
  // With the anchor at the corner, the 6 x 6 sprite covers x and y from 100 to 106 in the scene.
  CCSprite* node = CCSprite::create("loose.png");  // 6 x 6
  node->setAnchorPoint(CCPoint(0, 0));
  node->setPosition(CCPoint(100, 100));
  // Screen coordinates: y down from the top of the 768-high window.
  touch->setTouchInfo(1, 103, 768 - 103);
  EXPECT_FALSE(isTouchInside(node, touch));  // no parent
  scene->addChild(node);
  // Once the node is in the scene, the touch at (103, 103) in GL coordinates is inside it.
  EXPECT_TRUE(isTouchInside(node, touch));
  touch->setTouchInfo(1, 106, 768 - 106);
  EXPECT_TRUE(isTouchInside(node, touch));  // the edge counts
  touch->setTouchInfo(1, 107, 768 - 103);
  // x = 107 is one past the right edge at 106, so the touch is outside.
  EXPECT_FALSE(isTouchInside(node, touch));
  EXPECT_FALSE(isTouchInside(nullptr, touch));
}

TEST_F(LayoutLoading, CellLoadsItsLayoutAsItsOnlyChildAndLetsGoOfIt) {
  // An extra pool makes the cell's autorelease drop at the pop below, after which the test's own
  // retain is the only one left.
  CCPoolManager::sharedPoolManager()->push();
  FixtureCell* cell = FixtureCell::create();
  ASSERT_NE(cell, nullptr);
  cell->retain();
  ASSERT_EQ(cell->getChildrenCount(), 1u);
  // The layout root is the cell's only child, with tag 1 and z order 0.
  CCNode* root = cell->getChildByTag(1);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->getZOrder(), 0);
  ASSERT_NE(cell->icon, nullptr);
  ASSERT_NE(cell->label, nullptr);
  EXPECT_EQ(cell->icon->getParent(), root);
  cell->drawCell(7);
  EXPECT_STREQ(cell->label->getString(), "Row 7");
  // Retaining the root before the pool pops keeps it alive past the cell, so its count can still
  // be read after the cell is freed.
  root->retain();
  CCPoolManager::sharedPoolManager()->pop();
  // alive is read after the pop, so the release below is the one that destroys the cell and the
  // count drops by one.
  const int alive = FixtureCell::alive();
  cell->release();
  EXPECT_EQ(FixtureCell::alive(), alive - 1);
  EXPECT_EQ(root->retainCount(), 1u);  // only this test holds the row's layout now
  root->release();
}

TEST_F(LayoutLoading, BaseCellDoesNothing) {
  // The plain base cell is made with new and released at the end. Its hooks do nothing: it binds
  // no member, resolves no selector and loads no child.
  TKCellBase* cell = new TKCellBase();
  ASSERT_TRUE(cell->init());
  EXPECT_FALSE(cell->onAssignCCBMemberVariable(cell, "m_icon", CCNode::create()));
  EXPECT_EQ(cell->onResolveCCBCCControlSelector(cell, "onTap"), nullptr);
  EXPECT_EQ(cell->onResolveCCBCCMenuItemSelector(cell, "onTap"), nullptr);
  cell->drawCell(0);
  cell->onCellTouched(0);
  cell->onCellHighlight(0);
  cell->onCellUnhighlight(0);
  EXPECT_EQ(cell->getChildrenCount(), 0u);
  cell->release();
}

}  // namespace
