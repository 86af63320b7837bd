// The tutorials' dialogs (the newbie speech dialog, the guides' speech
// bubble, the animation dialog) and the actions that open them.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Controller/TKGameObjectManager.h"
#include "Ext/TKLocalization.h"
#include "Ext/TKPopupManager.h"
#include "Model/TKPlayer.h"
#include "Model/TKPlayerNpc.h"
#include "NewTutorial/Action2/TKTAShowAniDlg.h"
#include "NewTutorial/Action2/TKTAShowIntroTip.h"
#include "NewTutorial/Action2/TKTAShowNpcTip.h"
#include "NewTutorial/TKNewbieNpc.h"
#include "TutorActionsEnv.h"
#include "Tutorial/Action/TKTAShowArrow.h"
#include "Tutorial/Action/TKTATipDlg.h"
#include "Util/UIUtil.h"
#include "Tutorial/TKIntroduceLayer.h"
#include "Tutorial/TKTNpc.h"
#include "View/Dlg/LevelUp/TKLevelUpLayer1.h"
#include "View/Dlg/NewTutorialDlg/TKNewbieIntroLayer.h"
#include "View/Dlg/NewTutorialDlg/TKShowAniDlgLayer.h"
#include "Controller/TKGameController.h"
#include "Ext/TKViewport.h"
#include "Util/Map/TKMap.h"
#include "View/Layer/TKGameIsoStageLayer.h"
#include "View/Widget/TKBushNode.h"
#include "View/Widget/TKTutorialNode.h"

using namespace engine2d;
using namespace engine2d::extension;
using namespace TillKeep;

namespace {

// A node's box in world coordinates.
CCRect worldRect(CCNode* node) {
  // boundingBox is given in the parent's coordinates, so both opposite corners go through the
  // parent's convertToWorldSpace; the node must have a parent.
  const CCRect box = node->boundingBox();
  const CCPoint a = node->getParent()->convertToWorldSpace(box.origin);
  const CCPoint b = node->getParent()->convertToWorldSpace(CCPoint(box.getMaxX(), box.getMaxY()));
  // Width and height are the differences of the converted corners; under a parent scaled by 2, a
  // box 10 wide comes out 20 wide in world space.
  return CCRect(a.x, a.y, b.x - a.x, b.y - a.y);
}

// Expectations compare against the raw localized string for the key, so they hold whatever text
// the key maps to.
std::string text(const std::string& key) {
  return TKLocalization::sharedLocalization()->getRawText(key.c_str());
}

/// What a registry does with one action text's argument.
void perform(TKTAction* action, const std::string& arg) {
  // A true checkAction means the action declines this argument, so neither initData nor
  // enterAction runs; otherwise the argument is stored before the action is entered.
  if (action->checkAction(arg)) return;
  action->initData(arg);
  action->enterAction();
}

// run(seconds), newbieNotes and guideNotes used below come from the tutoractions::TutorTest base;
// the notes collect the "close...:key" reports the dialogs send.
class TutorialDialogs : public tutoractions::TutorTest {
 protected:
  // nullptr when no popup is shown, which is what the tests expect after a dialog closes.
  TKPopup* current() { return TKPopupManager::shared()->getCurrentPopup(); }
  TKPlayer* player() { return TKGameObjectManager::shared()->getActivePlayer(); }
  // The shared intro layer gets its key and speaker before it is shown; in the tests, speaker
  // "Bush" gives the neighbour node and an empty speaker gives the girl.
  void showIntro(const char* key, const char* speaker) {
    TKNewbieIntroLayer::shared()->setData(key, speaker);
    TKPopupManager::shared()->showPopup(TKNewbieIntroLayer::shared(), true, nullptr, nullptr,
                                        true);
  }
  // Each call makes a new autoreleased bubble; stayOpen chooses between the fading bubble and the
  // one that stays until tapped, both tested below.
  TKIntroduceLayer* showBubble(const char* key, bool stayOpen) {
    auto* bubble = new TKIntroduceLayer();
    bubble->autorelease();
    bubble->setData(key, stayOpen);
    TKPopupManager::shared()->showPopup(bubble, false, nullptr, nullptr, true);
    return bubble;
  }
};

TEST_F(TutorialDialogs, NewbieSpeechIgnoresTheFirstHalfSecond) {
  showIntro("introTip_welcome", "Bush");
  TKNewbieIntroLayer* intro = TKNewbieIntroLayer::shared();
  ASSERT_EQ(current(), intro);
  EXPECT_EQ(std::string(intro->getIntroduceTF()->getString()), text("introTip_welcome"));
  ASSERT_NE(intro->getBushNode(), nullptr);  // the neighbour speaks
  EXPECT_EQ(intro->getBushNode()->getState(), 2);
  EXPECT_EQ(intro->getGirlNode(), nullptr);
  // The tip background holds exactly one child, the speech box measured next.
  EXPECT_EQ(intro->getTipBgLayer()->getChildrenCount(), 1u);
  // The text stands inside the speech box.
  CCNode* box = static_cast<CCNode*>(intro->getTipBgLayer()->getChildren()->objectAtIndex(0));
  const CCRect boxRect = worldRect(box);
  const CCRect textRect = worldRect(intro->getIntroduceTF());
  // Containment is checked on the text's lower-left and upper-right world corners, so both
  // rectangles come from worldRect rather than from local boxes.
  EXPECT_TRUE(boxRect.containsPoint(textRect.origin));
  EXPECT_TRUE(boxRect.containsPoint(CCPoint(textRect.getMaxX(), textRect.getMaxY())));

  EXPECT_FALSE(intro->ccTouchBegan(nullptr, nullptr));  // too early: not taken
  EXPECT_EQ(current(), intro);
  // 0.6 s is past the half second named by the test, so the same touch is now taken, closes the
  // layer and reports "closeIntroTip:" with the key.
  run(0.6f);
  EXPECT_TRUE(intro->ccTouchBegan(nullptr, nullptr));
  EXPECT_NE(current(), intro);
  EXPECT_EQ(newbieNotes->texts, std::vector<std::string>{"closeIntroTip:introTip_welcome"});
}

TEST_F(TutorialDialogs, NewbieSpeechOfTheGirl) {
  showIntro("introTip_bgIntro", "");
  TKNewbieIntroLayer* intro = TKNewbieIntroLayer::shared();
  EXPECT_NE(intro->getGirlNode(), nullptr);
  EXPECT_EQ(intro->getBushNode(), nullptr);
  intro->close();
  intro->close();  // a second close reports nothing more
  // Two close calls still give a count of one report.
  EXPECT_EQ(newbieNotes->count("closeIntroTip:introTip_bgIntro"), 1);
}

TEST_F(TutorialDialogs, BubbleFadesAndReportsAfterItsTime) {
  TKIntroduceLayer* bubble = showBubble("trainGuideFix", false);
  EXPECT_EQ(current(), bubble);
  // The bubble's life here lies between 4.1 s and 4.5 s: at 4.1 s nothing is reported and it is
  // still current, and 0.4 s later it has reported once and left.
  run(4.1f);
  EXPECT_TRUE(guideNotes->texts.empty());
  EXPECT_EQ(current(), bubble);
  run(0.4f);
  EXPECT_EQ(guideNotes->texts, std::vector<std::string>{"closeNpcTip:trainGuideFix"});
  EXPECT_NE(current(), bubble);
}

TEST_F(TutorialDialogs, BubbleTapClosesOnlyAfterTheFirstTick) {
  TKIntroduceLayer* bubble = showBubble("trainGuideOrder", false);
  // Before the first tick the touch returns true yet the bubble stays current and reports nothing.
  EXPECT_TRUE(bubble->ccTouchBegan(nullptr, nullptr));  // swallowed, nothing else
  EXPECT_EQ(current(), bubble);
  run(0.6f);
  EXPECT_TRUE(bubble->ccTouchBegan(nullptr, nullptr));
  EXPECT_NE(current(), bubble);
  EXPECT_EQ(guideNotes->texts, std::vector<std::string>{"closeNpcTip:trainGuideOrder"});
  run(5.0f);  // its fade ends on a closed bubble: no second report
  EXPECT_EQ(guideNotes->texts.size(), 1u);
}

TEST_F(TutorialDialogs, OpenBubbleReportsAtOnceAndStays) {
  TKIntroduceLayer* bubble = showBubble("trainGuideScore", true);
  // With stayOpen true the report arrives within the first 0.6 s without closing the bubble, which
  // then outlasts the 5 s that would end a fading one.
  run(0.6f);
  EXPECT_EQ(guideNotes->texts, std::vector<std::string>{"closeNpcTip:trainGuideScore"});
  run(5.0f);
  EXPECT_EQ(current(), bubble);  // still shown
  EXPECT_TRUE(bubble->ccTouchBegan(nullptr, nullptr));
  EXPECT_NE(current(), bubble);
  EXPECT_EQ(guideNotes->texts.size(), 1u);  // closing reports nothing more
}

TEST_F(TutorialDialogs, BubbleShowsTheLevelUpThatWaitedOnce) {
  // Level 7 and the pending level-up flag are set before the bubble, so tapping it closed brings
  // up the level-up layer as the current popup.
  player()->level = 7;
  gamekit::setGuideNeedsLevelUp(true);
  TKIntroduceLayer* bubble = showBubble("trainGuideFix", false);
  run(0.6f);
  bubble->ccTouchBegan(nullptr, nullptr);
  ASSERT_TRUE(TKLevelUpLayer1::hasShared());
  EXPECT_EQ(current(), TKLevelUpLayer1::shared());
  // The reset clears the level-up popup; the second bubble's close then leaves no popup at all,
  // showing the flag was used up once.
  gamekit::resetPopupManager();
  // The next bubble owes nothing.
  TKIntroduceLayer* next = showBubble("trainGuideOrder", false);
  run(0.6f);
  next->ccTouchBegan(nullptr, nullptr);
  EXPECT_EQ(current(), nullptr);
}

TEST_F(TutorialDialogs, BubbleNearTheLeftEdgeComesInAndTheMapFollows) {
  TKIntroduceLayer* bubble = showBubble("trainGuideFix", true);
  TKGameIsoStageLayer* stage = gamekit::isoStage();
  TKViewport* viewport = TKGameController::shared()->getMapViewport();
  ASSERT_NE(viewport, nullptr);
  const CCPoint stageBefore = stage->getPosition();
  // With the cell at world x 300, the offset passed is -300 - 200 = -500.
  const CCPoint world = stage->convertToWorldSpace(TKMap::gridToOpengl(40, 20));
  // Placed 200 points left of the window's edge.
  bubble->updatePos(40, 20, static_cast<int>(-world.x) - 200, 0);
  CCScale9Sprite* bg = bubble->getDialogBg();
  const CCPoint left = bg->getParent()->convertToWorldSpace(bg->boundingBox().origin);
  EXPECT_NEAR(left.x, 0.0f, 1.0f);  // moved right onto the window
  // The map follows by as much (as far as the map's edge allows).
  EXPECT_GT(stage->numberOfRunningActions(), 0u);
  run(0.6f);
  EXPECT_GE(stage->getPosition().x, stageBefore.x);
  EXPECT_LE(stage->getPosition().x, stageBefore.x + 200.5f);
}

TEST_F(TutorialDialogs, AnimationDialogShowsItsCloseButtonAfterTheAnimation) {
  std::string name = "Tutorial_FarmSchematic";
  std::string title = "title_farmSche";
  TKShowAniDlgLayer::shared()->setData(name, title);
  TKPopupManager::shared()->showPopup(TKShowAniDlgLayer::shared(), true, nullptr, nullptr, true);
  TKShowAniDlgLayer* dlg = TKShowAniDlgLayer::shared();
  ASSERT_EQ(current(), dlg);
  EXPECT_EQ(std::string(dlg->getIntroTitle()->getString()), text("title_farmSche"));
  // The close button stays hidden until the animation has played; 0.7 s is enough for it to
  // appear.
  EXPECT_FALSE(dlg->getCloseBtn()->isVisible());
  // Three tip labels and the animation.
  EXPECT_EQ(dlg->getAnimationLayer()->getChildrenCount(), 4u);
  ASSERT_NE(dlg->getTutorialNode(), nullptr);
  EXPECT_FLOAT_EQ(dlg->getTutorialNode()->getScale(), 1.3f);
  ASSERT_NE(dlg->getTutorialNode()->getSkeleton(), nullptr);  // its picture exists
  run(0.7f);
  EXPECT_TRUE(dlg->getCloseBtn()->isVisible());
  // The captions stand clear of the title and the close button, and apart
  // from each other.
  auto windowRect = [](CCNode* n) {
    const CCRect box = n->boundingBox();
    const CCPoint a = n->getParent()->convertToWorldSpace(CCPoint(box.getMinX(), box.getMinY()));
    const CCPoint b = n->getParent()->convertToWorldSpace(CCPoint(box.getMaxX(), box.getMaxY()));
    return CCRect(std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x),
                  std::fabs(b.y - a.y));
  };
  std::vector<CCRect> captions;
  CCArray* parts = dlg->getAnimationLayer()->getChildren();
  for (unsigned i = 0; i < parts->count(); ++i) {
    // Only the CCLabelTTF children count as captions; the dynamic_cast leaves out the animation
    // node.
    if (auto* label = dynamic_cast<CCLabelTTF*>(parts->objectAtIndex(i))) {
      captions.push_back(windowRect(label));
    }
  }
  ASSERT_EQ(captions.size(), 3u);
  for (size_t i = 0; i < captions.size(); ++i) {
    const CCRect& c = captions[i];
    // Failures are tagged with the caption index; each pair is compared once because j starts
    // after i.
    SCOPED_TRACE(i);
    EXPECT_FALSE(c.intersectsRect(windowRect(dlg->getIntroTitle())));
    EXPECT_FALSE(c.intersectsRect(windowRect(dlg->getCloseBtn())));
    for (size_t j = i + 1; j < captions.size(); ++j) EXPECT_FALSE(c.intersectsRect(captions[j]));
  }
  run(1.0f);
  // After a further second the button's scale is 0.8, taken as the end of its appearing animation.
  EXPECT_FLOAT_EQ(dlg->getCloseBtn()->getScale(), 0.8f);  // settled
  dlg->onCloseBtnClick(nullptr, 0);
  EXPECT_NE(current(), dlg);
  // Closing by the button reports "closeAniDlg:" with the animation name, not the title key.
  EXPECT_EQ(newbieNotes->texts, std::vector<std::string>{"closeAniDlg:Tutorial_FarmSchematic"});
}

// -- the dialog actions -----------------------------------------------------------

TEST_F(TutorialDialogs, IntroTipWaitsForPopupsAndOpensOncePerTip) {
  TKTAShowIntroTip* action = TKTAShowIntroTip::create();
  std::string name = "TutorialCaress";
  std::string title = "title_care";
  TKShowAniDlgLayer::shared()->setData(name, title);
  TKPopupManager::shared()->showPopup(TKShowAniDlgLayer::shared(), true, nullptr, nullptr, true);
  // For three frames the animation dialog is on top, and the tip action opens nothing over it.
  for (int frame = 0; frame < 3; ++frame) perform(action, "npcTip_neighber,Bush");
  EXPECT_EQ(current(), TKShowAniDlgLayer::shared());  // waits while the dialog is up
  gamekit::resetPopupManager();
  // Once the popups are cleared, three frames open the intro once, splitting the argument at the
  // comma into tip key and speaker.
  for (int frame = 0; frame < 3; ++frame) perform(action, "npcTip_neighber,Bush");
  ASSERT_EQ(current(), TKNewbieIntroLayer::shared());
  EXPECT_EQ(TKNewbieIntroLayer::shared()->getTipKey(), "npcTip_neighber");
  EXPECT_EQ(TKNewbieIntroLayer::shared()->getSpeaker(), "Bush");
  // Closed, the same tip does not open again; three items pass no speaker.
  gamekit::resetPopupManager();
  // The same key after the intro has closed opens nothing.
  perform(action, "npcTip_neighber,Bush");
  EXPECT_EQ(current(), nullptr);
  // With three comma-separated parts, the first is the key and the speaker is left empty.
  perform(action, "guideend,a,b");
  ASSERT_EQ(current(), TKNewbieIntroLayer::shared());
  EXPECT_EQ(TKNewbieIntroLayer::shared()->getTipKey(), "guideend");
  EXPECT_EQ(TKNewbieIntroLayer::shared()->getSpeaker(), "");
}

TEST_F(TutorialDialogs, AniDlgOpensAgainAfterItClosed) {
  TKTAShowAniDlg* action = TKTAShowAniDlg::create();
  // The argument is "animation name,title key"; both reach the shared animation layer.
  perform(action, "TutorialCaress,title_care");
  ASSERT_EQ(current(), TKShowAniDlgLayer::shared());
  EXPECT_EQ(TKShowAniDlgLayer::shared()->getAniName(), "TutorialCaress");
  EXPECT_EQ(TKShowAniDlgLayer::shared()->getTitleKey(), "title_care");
  TKShowAniDlgLayer::shared()->close();
  EXPECT_EQ(newbieNotes->count("closeAniDlg:TutorialCaress"), 1);
  EXPECT_EQ(current(), nullptr);
  perform(action, "TutorialCaress,title_care");  // a replayed step shows it again
  EXPECT_EQ(current(), TKShowAniDlgLayer::shared());
  gamekit::resetPopupManager();
  perform(action, "TutorialCaress");  // no title: refused
  EXPECT_EQ(current(), nullptr);
}

TEST_F(TutorialDialogs, NewbieNpcTipActsOncePerKey) {
  TKTAShowNpcTip* action = TKTAShowNpcTip::create();
  perform(action, "npcTip_caress");  // no girl on the map: nothing, not retried
  TKPlayerNpc* model = TKTNpc::guideModel(39, 14, "Girl");
  // The model carries the newbie NPC's item id, which is what lets the action find this girl on
  // the stage.
  model->itemId = TKNewbieNpc::kItemId;
  TKNewbieNpc* girl = TKNewbieNpc::create();
  girl->initData(model);
  girl->initSkin();
  gamekit::isoStage()->addIsoObject(girl, 1300, 0, false);
  // "npcTip_caress" was already taken by the first perform, so even with the girl present its tip
  // stays hidden; a new key shows it.
  perform(action, "npcTip_caress");
  EXPECT_FALSE(girl->getTipNode()->isVisible());
  perform(action, "npcTip_plantIntro");
  EXPECT_TRUE(girl->getTipNode()->isVisible());
  // Five frames of "hide" act only on the first; the tip stays hidden.
  for (int frame = 0; frame < 5; ++frame) perform(action, "hide");
  EXPECT_FALSE(girl->getTipNode()->isVisible());
  girl->showTip("npcTip_plantIntro");  // shown by another way meanwhile
  perform(action, "hide");             // the same key again: not acted on
  EXPECT_TRUE(girl->getTipNode()->isVisible());
}

TEST_F(TutorialDialogs, GuideTipWaitsForItsLevelAndCloses) {
  TKTATipDlg* action = TKTATipDlg::create();
  player()->level = 5;
  // At level 5, three frames of a tip that needs level 20 open no bubble and no popup.
  for (int frame = 0; frame < 3; ++frame) perform(action, "trainGuideFix,20");
  EXPECT_EQ(current(), nullptr);
  EXPECT_EQ(action->getBubble(), nullptr);
  player()->level = 20;
  TillKeep::TKTAShowArrow* arrow =
      gamekit::showGuideArrow(TillKeep::UIUtil::getContainerByTag(1400));
  ASSERT_NE(arrow, nullptr);
  perform(action, "trainGuideFix,20");
  ASSERT_NE(action->getBubble(), nullptr);
  EXPECT_EQ(current(), action->getBubble());
  EXPECT_FALSE(action->getBubble()->getStayOpen());
  EXPECT_EQ(arrow->getArrow(), nullptr);  // no guide arrow under a bubble
  // "close" returns true from checkAction, so perform would go no further, yet it closes the
  // current bubble and sends one report.
  EXPECT_TRUE(action->checkAction("close"));
  EXPECT_EQ(current(), nullptr);
  EXPECT_EQ(guideNotes->count("closeNpcTip:trainGuideFix"), 1);
  EXPECT_TRUE(action->checkAction("close"));  // repeatable, never remembered
  // A third part makes the bubble stay open; the first part is still the tip key.
  perform(action, "trainGuideScore,x,y");
  ASSERT_NE(action->getBubble(), nullptr);
  EXPECT_TRUE(action->getBubble()->getStayOpen());
  EXPECT_EQ(action->getBubble()->getTipKey(), "trainGuideScore");
}

}  // namespace
