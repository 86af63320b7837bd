/*
 * Resolves the game scene's numbered containers from its root layer, adds and removes their
 * children, and runs the reward and cost icon flights inside them. A flight copies the caller's
 * CCCallFuncND and runs it after the motion, so the callback decides what becomes of the icon on
 * arrival; lootFlightEnd and flownIconRemover build such callbacks. The other helpers convert
 * between design resolution, stage and window coordinates and fit label and button text into fixed
 * boxes. The cursor-drag state is shared and kept in three places: the file-level flag, the global
 * data record and the viewport's scroll lock.
 */
#include "Util/UIUtil.h"

#include <cmath>
#include <cstdint>

#include <algorithm>
#include <cstring>

#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "Ext/TKTextureController.h"
#include "Ext/TKViewport.h"
#include "Model/TKGameSession.h"
#include "Util/CommUtil.h"
#include "Util/Conf/TKGlobalData.h"
#include "View/Dlg/Hud/Gui.h"
#include "View/Layer/TKGameIsoStageLayer.h"
#include "View/Scene/TKGameScene.h"

using engine2d::CCCallFuncND;
using engine2d::CCLabelTTF;
using engine2d::CCNode;
using engine2d::CCPoint;
using engine2d::CCRect;
using engine2d::CCSize;
using engine2d::CCString;
using engine2d::extension::CCControlButton;

namespace TillKeep {

// Read by getCursorDragging; setCursorDragging writes it together with the viewport's scroll lock
// and the global record, so writing it directly would leave those two unchanged.
bool cursorDragging = false;

namespace {

// Container tags that the code below names; the other containers appear only as literal numbers in
// getContainerByTag.
constexpr int kStageTag = 1000;
constexpr int kUiTag = 2000;
constexpr int kMovableTag = 1500;
constexpr int kMovedTag = 1501;
constexpr int kPopupTag = 2400;
constexpr int kCursorTag = 2600;
constexpr int kCursorChildTag = 2601;
constexpr int kAnimationTag = 1400;
// Bitmap font of the "+count" and "-count" labels on flying icons.
constexpr const char* kCountFont = "SecretOriginsBB.fnt";
// The one font that standardLabelTTF draws white with a black stroke.
constexpr const char* kStandardTTF = "SecOrigBB.ttf";

// The scene's root layer, from which every container is found; null when there is no scene or it
// has no child of the root tag.
CCNode* rootLayer() {
  engine2d::CCScene* scene = TKGameScene::scene();
  return scene != nullptr ? scene->getChildByTag(TKGameScene::kRootLayerTag) : nullptr;
}

// Null-propagating child lookup, so chains such as childOf(childOf(ui, popup), tag) yield null at
// the first missing level instead of dereferencing null.
CCNode* childOf(CCNode* parent, int tag) {
  return parent != nullptr ? parent->getChildByTag(tag) : nullptr;
}

// The count shown on a flying icon ("+15", "-3"), in the bitmap font; null
// when the font cannot be read.
engine2d::CCLabelBMFont* countLabel(const char* sign, int count) {
  // Sign "+" and count 15 give "+15".
  const std::string text = sign + std::to_string(count);
  return engine2d::CCLabelBMFont::create(text.c_str(), kCountFont);
}

// A flight's arrival action: a copy of the caller's callback, so that one
// callback can end any number of flights.
engine2d::CCFiniteTimeAction* arrival(CCCallFuncND* callback) {
  // Each flight runs its own copy, so the caller's action is never tied to one icon; autorelease
  // balances copy() and leaves the copy's lifetime to the sequence that runs it.
  auto* copy = static_cast<CCCallFuncND*>(callback->copy());
  copy->autorelease();
  return copy;
}

// The length of the longest prefix of at most `bytes` bytes that does not
// end inside a UTF-8 character.
size_t utf8Prefix(const std::string& text, size_t bytes) {
  // A limit at or past the end keeps the whole string, and it also keeps text[bytes] from reading
  // past the last byte.
  if (bytes >= text.size()) {
    return text.size();
  }
  // Steps back over continuation bytes (10xxxxxx) so the cut lands on a lead byte: "aé" is 61 C3
  // A9, and a limit of 2 points at A9, so the result is 1. The loop stops at 0, which keeps
  // nothing.
  while (bytes > 0 && (static_cast<unsigned char>(text[bytes]) & 0xC0) == 0x80) {
    --bytes;
  }
  return bytes;
}

}  // namespace

// -- containers ---------------------------------------------------------------

bool UIUtil::getCursorDragging() { return cursorDragging; }

// The viewport's scroll lock is set before the two flags, so the map stops scrolling while a drag
// is in progress; when there is no viewport, only the flags change.
void UIUtil::setCursorDragging(bool dragging) {
  if (TKViewport* viewport = TKGameController::shared()->getMapViewport()) {
    viewport->setForceStopScroll(dragging);
  }
  TKGlobalData::shared()->isCursorDragging = dragging;
  cursorDragging = dragging;
}

namespace {
// Removes a flown icon from the loot container; one for the process.
class LootFlightEnd : public engine2d::CCObject {
 public:
  // The tag arrives as the callback's data pointer and is cast back through intptr_t; the node
  // argument is ignored, and the icon is looked up in the loot container (2500) by that tag.
  void done(engine2d::CCNode*, void* data) {
    if (engine2d::CCNode* loot = UIUtil::getContainerByTag(2500)) {
      loot->removeChildByTag(static_cast<int>(reinterpret_cast<intptr_t>(data)), true);
    }
  }
  // Removes the node the action ran on, which is the arrived icon itself, from whatever its parent
  // is.
  void removeArrived(engine2d::CCNode* icon, void*) {
    if (icon != nullptr) icon->removeFromParentAndCleanup(true);
  }
};
}  // namespace

engine2d::CCCallFuncND* UIUtil::flownIconRemover() {
  // Each factory keeps its own static target, created on first call and never deleted, so the
  // target stays alive for every flight that is still pending.
  static LootFlightEnd* s_end = new LootFlightEnd();
  return engine2d::CCCallFuncND::create(s_end, callfuncND_selector(LootFlightEnd::removeArrived),
                                        nullptr);
}

// The tag is packed into the data pointer by value, so tag 70015 travels as pointer value 70015
// and no allocation outlives the action.
engine2d::CCCallFuncND* UIUtil::lootFlightEnd(int tag) {
  static LootFlightEnd* s_end = new LootFlightEnd();
  return engine2d::CCCallFuncND::create(s_end, callfuncND_selector(LootFlightEnd::done),
                              reinterpret_cast<void*>(static_cast<intptr_t>(tag)));
}

// Takes one to three lookups from the root: the stage and UI layers are direct children, their
// sublayers sit one level down, and popup and cursor children sit two levels down. 1501 is the
// exception: it is found through the stage's movable-layer getter rather than by a tag chain.
CCNode* UIUtil::getContainerByTag(int tag) {
  CCNode* root = rootLayer();
  if (root == nullptr) {
    return nullptr;
  }
  switch (tag) {
    case kStageTag:
    case kUiTag:
      return root->getChildByTag(tag);
    case 1100:
    case 1200:
    case 1300:
    case 1400:
    case kMovableTag:
      return childOf(root->getChildByTag(kStageTag), tag);
    case kMovedTag: {
      // The dynamic_cast checks that the stage child really is an iso stage before its movable
      // layer is asked for; any other node type yields null.
      auto* stage = dynamic_cast<TKGameIsoStageLayer*>(root->getChildByTag(kStageTag));
      return stage != nullptr ? childOf(stage->getMovableLayer(), kMovedTag) : nullptr;
    }
    case 2100:
    case 2300:
    case kPopupTag:
    case 2500:
    case 2501:
    case kCursorTag:
      return childOf(root->getChildByTag(kUiTag), tag);
    case 2401:
    case 2402:
    case 2403:
    case 2404:
    case 2467:
      return childOf(childOf(root->getChildByTag(kUiTag), kPopupTag), tag);
    case kCursorChildTag:
      return childOf(childOf(root->getChildByTag(kUiTag), kCursorTag), tag);
    default:
      return nullptr;
  }
}

void UIUtil::addChildToLayer(int containerTag, CCNode* node, int childTag, int zOrder) {
  // Only the movable layer (1500) ends the stage's entity move, and it does so even when the
  // container lookup below then fails.
  if (containerTag == kMovableTag) {
    if (TKGameIsoStageLayer* stage = TKGameController::shared()->getIsoStage()) {
      stage->forceStopMoveEntity();
    }
  }
  CCNode* container = getContainerByTag(containerTag);
  // The assert stops debug builds; release builds fall through to the null check and return
  // without adding anything.
  CCAssert(container != nullptr, "addChildToLayer: no such container");
  if (container == nullptr || node == nullptr) {
    return;
  }
  // Removing the earlier child of the same tag means that repeated calls through here replace that
  // child rather than stack copies of it.
  container->removeChildByTag(childTag, true);
  container->addChild(node, zOrder, childTag);
}

void UIUtil::removeChildren(int containerTag) {
  CCNode* container = getContainerByTag(containerTag);
  CCAssert(container != nullptr, "removeChildren: no such container");
  if (container != nullptr) {
    // Cleanup also stops the children's running actions, which includes any flight still in the
    // air in this container.
    container->removeAllChildrenWithCleanup(true);
  }
}

void UIUtil::removeChildFromLayer(int containerTag, int childTag) {
  if (CCNode* container = getContainerByTag(containerTag)) {
    container->removeChildByTag(childTag, true);
  }
}

void UIUtil::removePopupChildren(bool, bool) {}

// -- flights ------------------------------------------------------------------

void UIUtil::playRewardAni(CCPoint start, int flightType, float fraction, const char* image,
                           float halfScale, int unused, std::string hudKey, int count, int tag,
                           CCCallFuncND* callback, int containerTag) {
  CC_UNUSED_PARAM(unused);
  CCNode* container = getContainerByTag(containerTag);
  CCAssert(container != nullptr, "playRewardAni: no such container");
  if (container == nullptr) {
    return;
  }
  engine2d::CCSprite* icon = CommUtil::imageToSprite(image, false);
  if (icon == nullptr) {
    return;
  }
  // halfScale is doubled, so 0.5 shows the icon at its natural size.
  icon->setScale(2 * halfScale);
  // The container itself is rescaled to the larger resolution rate before start is converted, so
  // from is in the container's scaled space. A 2048x1536 design gives rate 2.
  container->setScale(getResolutionRate(true));
  const CCPoint from = container->convertToNodeSpace(start);
  icon->setPosition(from);
  container->addChild(icon, 0, tag);
  // When the font cannot be loaded, the icon simply flies without its count.
  if (engine2d::CCLabelBMFont* label = countLabel("+", count)) {
    label->setScale(0.4f);
    icon->addChild(label);
  }

  CCNode* ui = getContainerByTag(kUiTag);
  // The UI layer's position is negated: when that layer has been moved, the off-screen targets
  // shift with it and stay relative to the visible frame.
  const CCPoint offset = ui != nullptr ? -ui->getPosition() : CCPoint(0, 0);
  const CCSize frame = engine2d::CCEGLView::sharedOpenGLView()->getFrameSize();
  TKViewport* viewport = TKGameController::shared()->getMapViewport();
  const CCSize map = viewport != nullptr ? viewport->getMapSize() : CCSize(0, 0);
  CCPoint end(0, 0);
  CCPoint control1(0, 0);
  CCPoint control2(0, 0);
  // Captures by reference and is called only in the branches that use a HUD key; it converts the
  // HUD target into the container's space.
  auto hudTarget = [&]() {
    return container->convertToNodeSpace(Gui::shared()->getTargetPos(hudKey));
  };
  switch (flightType) {
    // Upward flight. With fraction 0.5, a 1024-wide frame and no offset, the end is (512, frame
    // height + 120). control1 keeps the start's height, so the curve first runs sideways. control2
    // sits 30% of the way back from the end toward the start's height.
    case 1:
      end = hudKey.empty() ? CCPoint(offset.x + frame.width * fraction, frame.height + 120)
                           : hudTarget();
      control1 = CCPoint(end.x, from.y);
      control2 = CCPoint(end.x, end.y + 0.3f * (from.y - end.y));
      break;
    // Types 2, 4 and 8 leave both control points at (0, 0), so their curves bend toward the
    // container's origin.
    case 2:
      end = hudKey.empty() ? CCPoint(offset.x + frame.width * fraction, -120) : hudTarget();
      break;
    case 4:
      end = CCPoint(offset.x - 120, offset.y + frame.height * fraction);
      break;
    case 8:
      // Type 8 measures from the map's width, not the frame's, and ends 120 points past the map's
      // right edge; with no viewport the map size is 0, so x is 120.
      end = CCPoint(map.width + 120, offset.y + frame.height * fraction);
      break;
    // Any other type keeps the end at (0, 0), and the icon flies to the container's origin.
    default:
      break;
  }
  TKGameSession* session = TKGameObjectManager::shared()->getSession();
  // Flights take 0.5 s when the session's useGuide1 is nonzero and 1.2 s otherwise, including when
  // there is no session.
  const float duration = session != nullptr && session->useGuide1 != 0 ? 0.5f : 1.2f;
  engine2d::ccBezierConfig curve;
  curve.endPosition = end;
  curve.controlPoint_1 = control1;
  curve.controlPoint_2 = control2;
  // The Bézier move is wrapped in an exponential-in easing and that in a sine-out easing, so both
  // shape the same move.
  engine2d::CCActionInterval* motion = engine2d::CCEaseSineOut::create(
      engine2d::CCEaseExponentialIn::create(engine2d::CCBezierTo::create(duration, curve)));
  if (callback != nullptr) {
    // The copied callback runs with the icon as its node, which is the node that
    // flownIconRemover's handler removes.
    icon->runAction(engine2d::CCSequence::createWithTwoActions(motion, arrival(callback)));
  } else {
    icon->runAction(motion);
  }
}

void UIUtil::playInputAni(CCPoint end, const char* image, CCCallFuncND* callback, float scale,
                          int tag, int count) {
  CCNode* container = getContainerByTag(kAnimationTag);
  CCAssert(container != nullptr, "playInputAni: no animation layer");
  if (container == nullptr || image == nullptr) {
    return;
  }
  // The target is converted once; the icon starts 80 points above it in the animation layer's
  // space and sinks onto it.
  const CCPoint to = container->convertToNodeSpace(end);
  engine2d::CCSprite* icon = TKTextureController::shared()->createSpriteTryFromSheet(image);
  if (icon == nullptr) {
    return;
  }
  icon->setPosition(CCPoint(to.x, to.y + 80));
  if (engine2d::CCLabelBMFont* label = countLabel("-", count)) {
    // The count is placed at the icon's right edge in the icon's own coordinates, so it shrinks
    // and fades along with the icon.
    label->setPosition(CCPoint(icon->getContentSize().width, 0));
    icon->addChild(label);
  }
  icon->setScale(1.5f * scale);
  // Z order 68001 draws the icon above any child of the layer that has a lower order.
  container->addChild(icon, 68001, tag);
  // The move, the shrink to 0.1 and the fade run together over 1.5 s; the spawn's action list ends
  // with nullptr.
  engine2d::CCFiniteTimeAction* sink = engine2d::CCSpawn::create(
      engine2d::CCMoveTo::create(1.5f, to), engine2d::CCScaleTo::create(1.5f, 0.1f),
      engine2d::CCFadeOut::create(1.5f), nullptr);
  if (callback != nullptr) {
    icon->runAction(engine2d::CCSequence::createWithTwoActions(sink, arrival(callback)));
  } else {
    icon->runAction(sink);
  }
  // Matched by exact file name. The burst is offset by (-163, +164) here, and playSpendGemEffect
  // adds (160, -180), so it lands at (to.x - 3, to.y - 16).
  if (std::strcmp(image, "100020.png") == 0) {
    playSpendGemEffect(container, CCPoint(to.x - 163, to.y + 164));
  }
}

void UIUtil::playSpendGemEffect(CCNode* parent, CCPoint point) {
  if (parent == nullptr) {
    return;
  }
  engine2d::CCParticleSystemQuad* burst = engine2d::CCParticleSystemQuad::create("explosion.plist");
  if (burst == nullptr) {
    return;
  }
  burst->setPosition(point + CCPoint(160, -180));
  burst->setPositionType(engine2d::kCCPositionTypeGrouped);
  // With auto-removal, nothing needs to keep a reference to the burst once it is added.
  burst->setAutoRemoveOnFinish(true);
  parent->addChild(burst);
}

// -- geometry -----------------------------------------------------------------

float UIUtil::getResolutionRate(bool larger) {
  // A 1136x640 design gives x = 1.109 and y = 0.833; larger returns 1.109 and smaller returns
  // 0.833.
  const CCSize design = engine2d::CCEGLView::sharedOpenGLView()->getDesignResolutionSize();
  const float x = design.width / 1024.0f;
  const float y = design.height / 768.0f;
  return larger ? std::max(x, y) : std::min(x, y);
}

CCPoint UIUtil::moveToCenterPostion(CCPoint point) {
  TKGameIsoStageLayer* stage = TKGameController::shared()->getIsoStage();
  TKViewport* viewport = TKGameController::shared()->getMapViewport();
  // Without a stage, the input point is returned as it is.
  if (stage == nullptr) {
    return point;
  }
  const CCSize window = engine2d::CCDirector::sharedDirector()->getWinSize();
  // The window centre expressed in stage space. The distance from point to that centre is scaled
  // by zoom and added to the stage position: centre (500, 400), point (300, 400) and zoom 2 move
  // the stage 400 points right.
  const CCPoint centre =
      stage->convertToNodeSpace(CCPoint(window.width / 2, window.height / 2));
  // No viewport counts as zoom 1.
  const float zoom = viewport != nullptr ? viewport->getCurZoomScale() : 1.0f;
  return stage->getPosition() + (centre - point) * zoom;
}

bool UIUtil::containsRect(const CCRect& outer, const CCRect& inner) {
  return inner.getMinX() >= outer.getMinX() && inner.getMaxX() <= outer.getMaxX() &&
         inner.getMinY() >= outer.getMinY() && inner.getMaxY() <= outer.getMaxY();
}

void UIUtil::updateNewProgressBar(engine2d::CCLayer* layer, float value, float maximum) {
  if (layer == nullptr) {
    return;
  }
  // Tags 1 and 2 are fixed, and the marker and track must be direct children of the layer.
  CCNode* marker = layer->getChildByTag(1);
  CCNode* track = layer->getChildByTag(2);
  if (marker == nullptr || track == nullptr) {
    return;
  }
  // A maximum of 0 or less and negative values put the marker at the start.
  float ratio = maximum > 0 ? value / maximum : 0.0f;
  // Values above the maximum stop at the track's end: 150 of 100 gives a ratio of 1.
  ratio = std::max(0.0f, std::min(1.0f, ratio));
  const float width = track->getContentSize().width;
  marker->setPositionX(track->getPositionX() + ratio * width);
  // A marker anchored at its right end is a fill: it reaches back to the
  // start of the track and no further.
  const float ownWidth = marker->getContentSize().width;
  if (marker->getAnchorPoint().x >= 1.0f && ownWidth > 0) {
    // A 200-point track at ratio 0.25 with a 10-point fill gives scale 5: the fill is 50 points
    // wide and ends at the marker's x.
    marker->setScaleX(ratio * width / ownWidth);
  }
}

void UIUtil::setButtonsVisible(int unused, bool visible) {
  Gui::shared()->setButtonsVisible(unused, visible);
}

// -- labels -------------------------------------------------------------------

namespace {

// A dimension of 0 means the label sizes itself to its text; for such a dimension, the current
// content size stands in, so the box depends on the text the label last showed.
CCSize labelBox(CCLabelTTF* label) {
  CCSize box = label->getDimensions();
  const CCSize content = label->getContentSize();
  if (box.width < 0.00001f) box.width = content.width;
  if (box.height < 0.00001f) box.height = content.height;
  return box;
}

}  // namespace

void UIUtil::fitLabelText(CCLabelTTF* label, std::string text, bool cut) {
  if (label == nullptr) {
    return;
  }
  const CCSize box = labelBox(label);
  // Clearing the dimensions makes getContentSize report the text's natural one-line width instead
  // of the box.
  label->setDimensions(CCSize(0, 0));
  label->setString(text.c_str());
  const float natural = label->getContentSize().width;
  if (natural > box.width) {
    if (cut) {
      // Estimates by proportion how many bytes fit, then drops 3 more for the "...": 40 bytes that
      // measure 200 points in a 100-point box give n = 20, and 17 bytes are kept. A limit of 3 or
      // less is kept whole.
      const size_t n = static_cast<size_t>(static_cast<double>(text.size()) * box.width / natural);
      const size_t keep = utf8Prefix(text, n > 3 ? n - 3 : n);
      label->setString((text.substr(0, keep) + "...").c_str());
    } else {
      int size = static_cast<int>(label->getFontSize()) - 1;
      // Makes at most 10 reductions of one point each and stops once the width is strictly below
      // the box; a text still too wide after that keeps the last size tried.
      for (int step = 0; step < 10 && size >= 1; ++step, --size) {
        label->setFontSize(static_cast<float>(size));
        if (label->getContentSize().width < box.width) {
          break;
        }
      }
    }
  }
  // Cut mode restores the full box; shrink mode keeps the width and leaves the height to the text.
  label->setDimensions(cut ? box : CCSize(box.width, 0));
}

void UIUtil::fitlabelForHeight(CCLabelTTF* label, std::string text) {
  if (label == nullptr) {
    return;
  }
  const CCSize box = labelBox(label);
  // A fixed width with a free height lets the text wrap, so the content height measures the
  // wrapped lines.
  label->setDimensions(CCSize(box.width, 0));
  label->setString(text.c_str());
  // One point is the smallest size: a text that cannot fit stops there.
  for (int size = static_cast<int>(label->getFontSize()) - 1;
       label->getContentSize().height > box.height && size >= 1; --size) {
    label->setFontSize(static_cast<float>(size));
  }
  label->setDimensions(box);
}

void UIUtil::fitTextForHeight(CCLabelTTF* label, const std::string& text) {
  if (label == nullptr) {
    return;
  }
  // Setting the text first means labelBox, inside fitlabelForHeight, measures any zero dimension
  // from this text rather than the previous one.
  label->setString(text.c_str());
  fitlabelForHeight(label, text);
}

void UIUtil::setButtonTitle(CCControlButton* button, const char* title, float wf, float hf,
                            bool keepScale, bool cap) {
  if (button == nullptr) {
    return;
  }
  // A null or empty title clears only the normal state's title; the highlighted and disabled
  // states keep theirs.
  if (title == nullptr || title[0] == '\0') {
    button->setTitleForState(CCString::create(""), engine2d::extension::CCControlStateNormal);
    return;
  }
  const CCSize preferred = button->getPreferredSize();
  const CCSize box(preferred.width * wf, preferred.height * hf);
  // A zero or negative box, from the preferred size or from the factors, leaves the button
  // unchanged.
  if (box.width <= 0 || box.height <= 0) {
    return;
  }
  button->setTitleForState(CCString::create(title), engine2d::extension::CCControlStateNormal);
  auto* label = dynamic_cast<CCLabelTTF*>(
      button->getTitleLabelForState(engine2d::extension::CCControlStateNormal));
  if (label != nullptr) {
    // Without keepScale, the title is rendered off screen at the current size to measure it. A
    // 120x30 box and a 240x20 render give min(1.5, 0.5) = 0.5, which halves the font. When the
    // render fails, min(wf, hf) is used instead.
    const int size = static_cast<int>(label->getFontSize());
    float ratio = std::min(wf, hf);
    if (!keepScale) {
      engine2d::CCImage image;
      if (image.initWithString(title, 0, 0, engine2d::CCImage::kAlignCenter, label->getFontName(),
                               size) &&
          image.getWidth() > 0 && image.getHeight() > 0) {
        ratio = std::min(box.height / image.getHeight(), box.width / image.getWidth());
      }
    }
    int fitted = static_cast<int>(static_cast<float>(size) * ratio);
    // The cap of 26 applies after scaling.
    if (cap && fitted > 26) {
      fitted = 26;
    }
    label->setFontSize(static_cast<float>(fitted));
    button->setTitleLabelForState(label, engine2d::extension::CCControlStateNormal);
  }
  // All three states get the title here, the normal state a second time.
  for (engine2d::extension::CCControlState state :
       {engine2d::extension::CCControlStateNormal, engine2d::extension::CCControlStateHighlighted,
        engine2d::extension::CCControlStateDisabled}) {
    button->setTitleForState(CCString::create(title), state);
  }
}

void UIUtil::embedStroke(CCNode* node, const char* fontName, engine2d::ccColor3B colour) {
  if (node == nullptr) {
    return;
  }
  engine2d::CCArray* children = node->getChildren();
  // fontName and colour are only passed down the recursion; they are never used to style a label.
  const unsigned int count = children != nullptr ? children->count() : 0;
  for (unsigned int i = 0; i < count; ++i) {
    auto* child = static_cast<CCNode*>(children->objectAtIndex(i));
    // A null entry ends the scan of this level.
    if (child == nullptr) {
      break;
    }
    if (auto* label = dynamic_cast<CCLabelTTF*>(child)) {
      const engine2d::ccColor3B c = label->getColor();
      // Only near-white labels, with every channel at 250 or more, get the stroke, at font size /
      // 10 (2 for a 20-point font). Non-label children are searched recursively, but a label's own
      // children are not.
      if (c.r >= 250 && c.g >= 250 && c.b >= 250) {
        label->enableStroke(engine2d::ccBLACK, label->getFontSize() / 10, false);
      }
    } else {
      embedStroke(child, fontName, colour);
    }
  }
}

void UIUtil::standardLabelTTF(CCLabelTTF* label, const char* fontName,
                              engine2d::ccColor3B colour) {
  if (label == nullptr) {
    return;
  }
  label->setFontName(fontName);
  // A null font name skips the comparison and takes the colour branch.
  if (fontName != nullptr && std::strcmp(fontName, kStandardTTF) == 0) {
    label->setColor(engine2d::ccWHITE);
    label->enableStroke(engine2d::ccBLACK, label->getFontSize() / 10, true);
  } else {
    label->setColor(colour);
  }
}

CCPoint UIUtil::offsetOutsideWindow(CCNode* node, const CCRect& rect) {
  if (node == nullptr) return CCPoint(0, 0);
  const CCPoint topLeft = node->convertToWorldSpace(CCPoint(rect.getMinX(), rect.getMaxY()));
  const CCPoint bottomRight = node->convertToWorldSpace(CCPoint(rect.getMaxX(), rect.getMinY()));
  const engine2d::CCSize win = engine2d::CCDirector::sharedDirector()->getWinSize();
  float dx = 0;
  float dy = 0;
  // The left edge is checked first, so a rect wider than the window reports only its left
  // overflow.
  if (topLeft.x < 0) {
    dx = topLeft.x;
  } else if (bottomRight.x > win.width) {
    dx = bottomRight.x - win.width;
  }
  // The bottom is checked first in the same way; a bottom at y = -12.7 gives dy = -12.7, which is
  // truncated toward zero to -12.
  if (bottomRight.y < 0) {
    dy = bottomRight.y;
  } else if (topLeft.y > win.height) {
    dy = topLeft.y - win.height;
  }
  return CCPoint(std::trunc(dx), std::trunc(dy));
}

}  // namespace TillKeep
