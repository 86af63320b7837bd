// The storage dialog (its list and its upgrade page) and the land-expansion
// dialog drawn by the engine from the game's layouts, written as
// screenshots for review.

#include <cstdio>
#include <string>

#include "../deco/DecoTestEnv.h"
#include "Ext/TKPopupManager.h"
#include "Util/Conf/TKPlayerGarbageItemDefault.h"
#include "View/Dlg/EnlargeHome/EnlargeHome.h"
#include "View/Dlg/Storage/StorageLayer.h"
#include "View/Iso/TKisoExpaned.h"
#include "gamekit/GameSceneKit.h"
#include "gamekit/PopupKit.h"
#include "testkit/FramePump.h"
#include "testkit/GLTestEnv.h"
#include "testkit/Pixels.h"

using engine2d::CCNode;
using TillKeep::EnlargeHome;
using TillKeep::StorageLayer;
using TillKeep::TKIsoDecoration;

namespace {

using namespace decotest;

// releaseDialogs touches a singleton only when hasShared says it exists, so a test that never
// opened one does not create it at cleanup.
class DialogScreens : public DialogScreenTest {
 protected:
  void releaseDialogs() override {
    if (StorageLayer::hasShared()) {
      // The storage dialog's building is cleared before the dialog is purged.
      StorageLayer::shared()->setBuilding(nullptr);
      StorageLayer::shared()->purgePopup();
    }
    if (EnlargeHome::hasShared()) EnlargeHome::shared()->purgePopup();
  }
};

TEST_F(DialogScreens, TheStorageListAndItsUpgradePage) {
  me()->seedMax = 100;
  for (int id : {100001, 100003, 100704, 100705, 320001}) {
    // Each count is id % 7 + 3, so it is between 3 and 9 and never zero; for example 100001 gives
    // 6 + 3 = 9 and 320001 gives 3 + 3 = 6.
    session()->updatePackageItemCountById(id, id % 7 + 3);
  }
  session()->updatePackageItemCountById(100004, 5);
  session()->updatePackageItemCountById(100005, 1);
  // The session's seed material is set to what requirementFor gives for seed storage at 100,
  // matching seedMax.
  session()->seedMaterial = StorageLayer::requirementFor(StorageLayer::kSeedStorage, 100);
  StorageLayer* dialog = StorageLayer::shared()->setSeedStorage()->setNormalLayer();
  dialog->setOpenEffect(false);  // drawn where it rests
  TillKeep::TKPopupManager::shared()->showPopup(dialog, true, nullptr, nullptr, true);
  ASSERT_EQ(dialog, gamekit::currentPopup());
  EXPECT_EQ(2u, dialog->getItemRows()->count());
  fit(dialog);
  EXPECT_FALSE(shoot("storage-list").empty());
  // The storage button switches the same dialog to its upgrade page; the second shoot reruns the
  // scene with that page.
  dialog->onStoragebtn(nullptr, 0);
  EXPECT_EQ(StorageLayer::kUpgradePage, dialog->getLayerType());
  EXPECT_FALSE(shoot("storage-upgrade").empty());
}

TEST_F(DialogScreens, TheLandExpansionPrice) {
  me()->coin = 2000;
  session()->updatePackageItemCountById(100007, 2);
  session()->updatePackageItemCountById(100008, 1);
  auto* row = dynamic_cast<TillKeep::TKPlayerGarbageItemDefault*>(
      TillKeep::TKDatabaseDefault::shared()->objectForKey(650011));  // patch 111
  ASSERT_NE(nullptr, row);
  TillKeep::TKGarbages* land = TillKeep::TKGarbages::create();
  land->setData(row);
  TillKeep::TKisoExpaned* patch = TillKeep::TKisoExpaned::create();
  patch->initData(land);
  patch->initSkin();
  holder->addChild(patch);
  EnlargeHome* dialog = EnlargeHome::shared();
  dialog->setOpenEffect(false);  // drawn where it rests
  TillKeep::TKPopupManager::shared()->showPopup(dialog, true, nullptr, nullptr, true);
  // The patch is handed over after the dialog is shown; getPatch then answers that same patch.
  dialog->initData(patch);
  ASSERT_EQ(dialog, gamekit::currentPopup());
  EXPECT_EQ(patch, dialog->getPatch());
  fit(dialog);
  EXPECT_FALSE(shoot("land-expansion").empty());
}

}  // namespace
