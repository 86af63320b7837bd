/*
 * Implements a push button that shows, for its current control state, a title string, title
 * colour, title label node and nine-slice background, each looked up in its own dictionary keyed
 * by the state and falling back to the normal state's entry. Each setter that changes the current
 * state's look ends in needsLayout, which swaps in the shown label and background, dims them when
 * the button is disabled without a look of its own, and sizes the button around them. Touch
 * handlers call setHighlighted, which zooms the node with bounce actions. While a zoomed press
 * lasts, it also greys the highlighted title colour and background, saving what it replaced so the
 * release can put it back. needsLayout does nothing until initialisation has set m_bParentInited.
 */
#include "GUI/CCControlExtension/CCControlButton.h"

#include <cmath>
#include <cstdlib>

#include "GUI/CCControlExtension/CCControlUtils.h"
#include "actions/CCActionEase.h"
#include "actions/CCActionInstant.h"
#include "actions/CCActionInterval.h"
#include "label_nodes/CCLabelBMFont.h"
#include "label_nodes/CCLabelTTF.h"
#include "touch_dispatcher/CCTouch.h"

NS_CC_EXT_BEGIN

using namespace ::engine2d;

namespace {

// The grey applied to the highlighted title colour and background during a press. It is compared
// by value afterwards to tell whether something set later has replaced the grey.
const ccColor3B kGreyHighlight = {159, 168, 176};

// The standard look of a disabled button whose layout gives no disabled
// state of its own: the colour greyed (mostly its brightness) and darkened.
ccColor3B disabledDim(const ccColor3B& c) {
  // Weighted brightness of the colour; the three weights sum to 1, so white gives 255.
  const float grey = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
  auto channel = [grey](GLubyte v) {
    // Three quarters brightness plus one quarter of the channel itself, scaled to 60%; the +0.5
    // makes the truncating cast round to nearest. White (255,255,255) becomes (153,153,153), and
    // red (255,0,0) has a brightness of about 76.2 and becomes (73,34,34).
    return static_cast<GLubyte>((0.75f * grey + 0.25f * v) * 0.6f + 0.5f);
  };
  return ccColor3B{channel(c.r), channel(c.g), channel(c.b)};
}

// Both casts return null for a node that lacks the interface, which initialisation uses to reject
// unsuitable labels.
CCLabelProtocol* asLabel(CCNode* node) { return dynamic_cast<CCLabelProtocol*>(node); }
CCRGBAProtocol* asRGBA(CCNode* node) { return dynamic_cast<CCRGBAProtocol*>(node); }

// The dictionaries are keyed by integers, so each state's enum value is its key.
long stateKey(CCControlState state) { return static_cast<long>(state); }

}  // namespace

// The drag flags start false and are reset on every touch begin. The grey highlight is on by
// default. Margins default to 8 horizontal and 2 vertical points around the title.
CCControlButton::CCControlButton()
    : dragFarX(false),
      dragFarY(false),
      dragMoved(false),
      dragSteepUp(false),
      greyHighlight(true),
      noReleaseBounce(false),
      m_currentTitle(nullptr),
      m_currentTitleColor(ccWHITE),
      m_doesAdjustBackgroundImage(false),
      m_titleLabel(nullptr),
      m_backgroundSprite(nullptr),
      m_preferredSize(CCSizeZero),
      m_zoomOnTouchDown(false),
      m_labelAnchorPoint(CCPointZero),
      m_isPushed(false),
      m_bParentInited(false),
      m_scaleSaved(1.0f),
      m_titleDispatchTable(nullptr),
      m_titleColorDispatchTable(nullptr),
      m_titleLabelDispatchTable(nullptr),
      m_backgroundSpriteDispatchTable(nullptr),
      m_marginV(2),
      m_marginH(8),
      m_titleTinted(false),
      m_hadHighlightedTitleColor(false),
      m_savedHighlightedTitleColor(ccWHITE),
      m_tintedBackground(nullptr),
      m_savedBackgroundColor(ccWHITE) {}

// Releases the references taken by retainInto and by needsLayout; a null pointer is skipped.
CCControlButton::~CCControlButton() {
  CC_SAFE_RELEASE(m_tintedBackground);
  CC_SAFE_RELEASE(m_currentTitle);
  CC_SAFE_RELEASE(m_titleLabel);
  CC_SAFE_RELEASE(m_backgroundSprite);
  CC_SAFE_RELEASE(m_titleDispatchTable);
  CC_SAFE_RELEASE(m_titleColorDispatchTable);
  CC_SAFE_RELEASE(m_titleLabelDispatchTable);
  CC_SAFE_RELEASE(m_backgroundSpriteDispatchTable);
}

// --- creation ---

namespace {

// Shared body of the create functions: the button is autoreleased on success and deleted on
// failure, so callers get either an autoreleased button or null.
template <typename Init>
CCControlButton* makeButton(Init init) {
  CCControlButton* button = new CCControlButton();
  if (init(button)) {
    button->autorelease();
    return button;
  }
  delete button;
  return nullptr;
}

}  // namespace

CCControlButton* CCControlButton::create() {
  return makeButton([](CCControlButton* b) { return b->init(); });
}

CCControlButton* CCControlButton::create(CCScale9Sprite* sprite) {
  return makeButton([sprite](CCControlButton* b) { return b->initWithBackgroundSprite(sprite); });
}

// An empty TTF title over an empty nine-slice background.
bool CCControlButton::init() {
  return initWithLabelAndBackgroundSprite(CCLabelTTF::create("", "Helvetica", 12),
                                          CCScale9Sprite::create());
}

bool CCControlButton::initWithBackgroundSprite(CCScale9Sprite* sprite) {
  return initWithLabelAndBackgroundSprite(CCLabelTTF::create("", "Arial", 30), sprite);
}

bool CCControlButton::initWithTitleAndFontNameAndFontSize(std::string title, const char* fontName,
                                                          float fontSize) {
  return initWithLabelAndBackgroundSprite(CCLabelTTF::create(title.c_str(), fontName, fontSize),
                                          CCScale9Sprite::create());
}

// The order matters: m_bParentInited is set before the dictionaries and setters run, because
// needsLayout returns early until then. Because the label and background are registered for the
// normal state, every other state falls back to them. Returns false without side effects when the
// label is null or lacks either interface, or when no background can be made.
bool CCControlButton::initWithLabelAndBackgroundSprite(CCNode* label,
                                                       CCScale9Sprite* backgroundSprite) {
  if (label == nullptr || asLabel(label) == nullptr || asRGBA(label) == nullptr) {
    return false;
  }
  if (backgroundSprite == nullptr) {
    // A button without a background still needs one to size and tint.
    backgroundSprite = CCScale9Sprite::create();
    if (backgroundSprite == nullptr) {
      return false;
    }
  }
  if (!CCControl::init()) {
    return false;
  }
  // From here on, each setter that calls needsLayout really lays out; the earlier layout calls
  // below it find no label or background yet and size the button to zero.
  m_bParentInited = true;
  setTitleDispatchTable(CCDictionary::create());
  setTitleColorDispatchTable(CCDictionary::create());
  setTitleLabelDispatchTable(CCDictionary::create());
  setBackgroundSpriteDispatchTable(CCDictionary::create());

  setTouchEnabled(true);
  m_isPushed = false;
  // A re-initialised button drops any title shown before.
  CC_SAFE_RELEASE_NULL(m_currentTitle);
  m_doesAdjustBackgroundImage = true;
  needsLayout();
  // The zero size switches on automatic background sizing, so the background follows the title
  // plus the margins.
  setPreferredSize(CCSizeZero);
  m_zoomOnTouchDown = true;

  ignoreAnchorPointForPosition(false);
  setAnchorPoint(CCPoint(0.5f, 0.5f));

  setTitleLabel(label);
  setBackgroundSprite(backgroundSprite);

  setColor(ccWHITE);
  setOpacity(255);
  setOpacityModifyRGB(true);

  const char* text = asLabel(label)->getString();
  // The dictionary keeps its own reference via setObject, so the reference from new is released
  // right after storing it; a label with a null string gives an empty title.
  CCString* title = new CCString(text != nullptr ? text : "");
  setTitleForState(title, CCControlStateNormal);
  title->release();
  setTitleColorForState(asRGBA(label)->getColor(), CCControlStateNormal);
  setTitleLabelForState(label, CCControlStateNormal);
  setBackgroundSpriteForState(backgroundSprite, CCControlStateNormal);

  setLabelAnchorPoint(CCPoint(0.5f, 0.5f));
  needsLayout();
  return true;
}

// --- plain setters ---

namespace {

// Retains the new object before releasing the old one. When both are the same object, the early
// return skips a release that could free it while it is still in use.
template <typename T>
void retainInto(T*& slot, T* value) {
  if (slot == value) {
    return;
  }
  CC_SAFE_RETAIN(value);
  CC_SAFE_RELEASE(slot);
  slot = value;
}

}  // namespace

void CCControlButton::setTitleLabel(CCNode* label) { retainInto(m_titleLabel, label); }
void CCControlButton::setBackgroundSprite(CCScale9Sprite* sprite) {
  retainInto(m_backgroundSprite, sprite);
}
void CCControlButton::setTitleDispatchTable(CCDictionary* table) {
  retainInto(m_titleDispatchTable, table);
}
void CCControlButton::setTitleColorDispatchTable(CCDictionary* table) {
  retainInto(m_titleColorDispatchTable, table);
}
void CCControlButton::setTitleLabelDispatchTable(CCDictionary* table) {
  retainInto(m_titleLabelDispatchTable, table);
}
void CCControlButton::setBackgroundSpriteDispatchTable(CCDictionary* table) {
  retainInto(m_backgroundSpriteDispatchTable, table);
}

// The horizontal margin comes first in the argument list, unlike the order in which the fields are
// written.
void CCControlButton::setMargins(int marginH, int marginV) {
  m_marginV = marginV;
  m_marginH = marginH;
  needsLayout();
}

// Only (0, 0) means automatic sizing; a size with just one zero axis is fixed, and needsLayout
// fills that axis from the title. The new size is pushed to every background in the table, not
// only the shown one, so a later state change keeps it.
void CCControlButton::setPreferredSize(CCSize size) {
  if (size.width == 0 && size.height == 0) {
    m_doesAdjustBackgroundImage = true;
  } else {
    m_doesAdjustBackgroundImage = false;
    if (m_backgroundSpriteDispatchTable != nullptr) {
      CCDictElement* element = nullptr;
      CCDICT_FOREACH(m_backgroundSpriteDispatchTable, element) {
        static_cast<CCScale9Sprite*>(element->getObject())->setPreferredSize(size);
      }
    }
  }
  m_preferredSize = size;
  needsLayout();
}

void CCControlButton::setLabelAnchorPoint(CCPoint labelAnchorPoint) {
  m_labelAnchorPoint = labelAnchorPoint;
  if (m_titleLabel != nullptr) {
    m_titleLabel->setAnchorPoint(labelAnchorPoint);
  }
}

// --- per-state appearance ---

CCString* CCControlButton::getTitleForState(CCControlState state) {
  // Without a table this returns a new autoreleased empty string; with one, the result is null
  // when neither the state nor the normal state has a title.
  if (m_titleDispatchTable == nullptr) {
    return CCString::create("");
  }
  CCString* title = static_cast<CCString*>(m_titleDispatchTable->objectForKey(stateKey(state)));
  if (title != nullptr) {
    return title;
  }
  return static_cast<CCString*>(m_titleDispatchTable->objectForKey(stateKey(CCControlStateNormal)));
}

void CCControlButton::setTitleForState(CCString* title, CCControlState state) {
  if (m_titleDispatchTable == nullptr) {
    return;
  }
  // Removing first lets a null title clear the state's entry, after which the state falls back to
  // the normal title.
  m_titleDispatchTable->removeObjectForKey(stateKey(state));
  if (title != nullptr) {
    m_titleDispatchTable->setObject(title, stateKey(state));
  }
  // Only a change to the state now shown needs a relayout; other states are laid out when they
  // become current.
  if (getState() == state) {
    needsLayout();
  }
}

const ccColor3B CCControlButton::getTitleColorForState(CCControlState state) {
  if (m_titleColorDispatchTable == nullptr) {
    return ccWHITE;
  }
  CCColor3bObject* colour =
      static_cast<CCColor3bObject*>(m_titleColorDispatchTable->objectForKey(stateKey(state)));
  if (colour == nullptr) {
    colour = static_cast<CCColor3bObject*>(
        m_titleColorDispatchTable->objectForKey(stateKey(CCControlStateNormal)));
  }
  // White is the last fallback when neither the state nor the normal state has a colour.
  return colour != nullptr ? colour->value : ccWHITE;
}

void CCControlButton::setTitleColorForState(ccColor3B color, CCControlState state) {
  if (m_titleColorDispatchTable == nullptr) {
    return;
  }
  // The colour is boxed into an autoreleased object so the dictionary holds the only lasting
  // reference.
  CCColor3bObject* colour = new CCColor3bObject(color);
  colour->autorelease();
  m_titleColorDispatchTable->removeObjectForKey(stateKey(state));
  m_titleColorDispatchTable->setObject(colour, stateKey(state));
  if (getState() == state) {
    needsLayout();
  }
}

CCNode* CCControlButton::getTitleLabelForState(CCControlState state) {
  if (m_titleLabelDispatchTable == nullptr) {
    return nullptr;
  }
  CCNode* label = static_cast<CCNode*>(m_titleLabelDispatchTable->objectForKey(stateKey(state)));
  if (label != nullptr) {
    return label;
  }
  return static_cast<CCNode*>(
      m_titleLabelDispatchTable->objectForKey(stateKey(CCControlStateNormal)));
}

void CCControlButton::setTitleLabelForState(CCNode* titleLabel, CCControlState state) {
  if (m_titleLabelDispatchTable == nullptr) {
    return;
  }
  // The replaced label is removed from the children with cleanup, so it stops running actions. If
  // the same label is set again, it is re-added below because it no longer has this parent.
  CCNode* previous = static_cast<CCNode*>(m_titleLabelDispatchTable->objectForKey(stateKey(state)));
  if (previous != nullptr) {
    removeChild(previous, true);
    m_titleLabelDispatchTable->removeObjectForKey(stateKey(state));
  }
  if (titleLabel != nullptr) {
    m_titleLabelDispatchTable->setObject(titleLabel, stateKey(state));
    // Stored labels stay hidden; needsLayout makes only the current state's label visible.
    titleLabel->setVisible(false);
    titleLabel->setAnchorPoint(CCPoint(0.5f, 0.5f));
    if (titleLabel->getParent() != this) {
      // Z-order 1 draws labels over the backgrounds, which are added with the default order.
      addChild(titleLabel, 1);
    }
  }
  if (getState() == state) {
    needsLayout();
  }
}

namespace {

std::string titleText(CCString* title) {
  return title != nullptr ? std::string(title->getCString()) : std::string();
}

}  // namespace

void CCControlButton::setTitleTTFForState(const char* fntFile, CCControlState state) {
  const std::string title = titleText(getTitleForState(state));
  // The new label shows the state's title as it resolves now, including the normal-state fallback,
  // at size 12, and replaces the state's label.
  setTitleLabelForState(CCLabelTTF::create(title.c_str(), fntFile, 12), state);
}

const char* CCControlButton::getTitleTTFForState(CCControlState state) {
  CCLabelTTF* label = dynamic_cast<CCLabelTTF*>(getTitleLabelForState(state));
  // Returns an empty string when the state's label, after fallback, is not a TTF label.
  return label != nullptr ? label->getFontName() : "";
}

void CCControlButton::setTitleTTFSizeForState(float size, CCControlState state) {
  CCLabelTTF* label = dynamic_cast<CCLabelTTF*>(getTitleLabelForState(state));
  if (label != nullptr) {
    // Changes the label that resolves for the state, which may be the normal state's label shared
    // by other states.
    label->setFontSize(size);
  }
}

float CCControlButton::getTitleTTFSizeForState(CCControlState state) {
  CCLabelTTF* label = dynamic_cast<CCLabelTTF*>(getTitleLabelForState(state));
  // Zero when the resolved label is not a TTF label.
  return label != nullptr ? label->getFontSize() : 0;
}

void CCControlButton::setTitleBMFontForState(const char* fntFile, CCControlState state) {
  const std::string title = titleText(getTitleForState(state));
  // Like the TTF variant: the state's resolved title in a bitmap-font label, replacing that
  // state's label.
  setTitleLabelForState(CCLabelBMFont::create(title.c_str(), fntFile), state);
}

const char* CCControlButton::getTitleBMFontForState(CCControlState state) {
  CCLabelBMFont* label = dynamic_cast<CCLabelBMFont*>(getTitleLabelForState(state));
  // Empty when the resolved label is not a bitmap-font label.
  return label != nullptr ? label->getFntFile() : "";
}

// Null only when neither the state nor the normal state has a background, or when there is no
// table.
CCScale9Sprite* CCControlButton::getBackgroundSpriteForState(CCControlState state) {
  if (m_backgroundSpriteDispatchTable == nullptr) {
    return nullptr;
  }
  CCScale9Sprite* sprite =
      static_cast<CCScale9Sprite*>(m_backgroundSpriteDispatchTable->objectForKey(stateKey(state)));
  if (sprite != nullptr) {
    return sprite;
  }
  return static_cast<CCScale9Sprite*>(
      m_backgroundSpriteDispatchTable->objectForKey(stateKey(CCControlStateNormal)));
}

// Swaps a state's background the same way labels are swapped: the old sprite is removed with
// cleanup, and the new one is hidden until needsLayout shows it.
void CCControlButton::setBackgroundSpriteForState(CCScale9Sprite* sprite, CCControlState state) {
  if (m_backgroundSpriteDispatchTable == nullptr) {
    return;
  }
  CCScale9Sprite* previous =
      static_cast<CCScale9Sprite*>(m_backgroundSpriteDispatchTable->objectForKey(stateKey(state)));
  if (previous != nullptr) {
    removeChild(previous, true);
    m_backgroundSpriteDispatchTable->removeObjectForKey(stateKey(state));
  }
  if (sprite != nullptr) {
    m_backgroundSpriteDispatchTable->setObject(sprite, stateKey(state));
    sprite->setVisible(false);
    sprite->setAnchorPoint(CCPoint(0.5f, 0.5f));
    if (sprite->getParent() != this) {
      addChild(sprite);
    }
    // With a fixed preferred size, the new sprite takes it. The detour through a size one point
    // larger makes the final call a change of size, whatever the sprite held before.
    if (m_preferredSize.width != 0 || m_preferredSize.height != 0) {
      sprite->setPreferredSize(CCSize(m_preferredSize.width + 1, m_preferredSize.height + 1));
      sprite->setPreferredSize(m_preferredSize);
    }
  }
  if (getState() == state) {
    needsLayout();
  }
}

void CCControlButton::setBackgroundSpriteFrameForState(CCSpriteFrame* spriteFrame,
                                                       CCControlState state) {
  // A frame that yields no sprite leaves the state's background unchanged.
  CCScale9Sprite* sprite = CCScale9Sprite::createWithSpriteFrame(spriteFrame);
  if (sprite != nullptr) {
    setBackgroundSpriteForState(sprite, state);
  }
}

void CCControlButton::setCCBButtonBackgroundSpriteFrameForState(CCSpriteFrame* spriteFrame,
                                                                CCControlState state) {
  if (spriteFrame == nullptr) {
    return;
  }
  // Cap insets cover the middle third across the full height: for a 90 by 40 frame, the
  // stretchable rect is x 30 to 60, y 0 to 40, so the left and right thirds keep their width.
  const float w = spriteFrame->getRect().size.width;
  const float h = spriteFrame->getRect().size.height;
  CCScale9Sprite* sprite =
      CCScale9Sprite::createWithSpriteFrame(spriteFrame, CCRect(w / 3, 0, w / 3, h));
  if (sprite != nullptr) {
    setBackgroundSpriteForState(sprite, state);
  }
}

// --- state ---

GLubyte CCControlButton::getOpacity() { return _realOpacity; }

// Every background in the table takes the opacity, so switching state does not reveal a background
// with the old value.
void CCControlButton::setOpacity(GLubyte opacity) {
  CCControl::setOpacity(opacity);
  if (m_backgroundSpriteDispatchTable != nullptr) {
    CCDictElement* element = nullptr;
    CCDICT_FOREACH(m_backgroundSpriteDispatchTable, element) {
      static_cast<CCScale9Sprite*>(element->getObject())->setOpacity(opacity);
    }
  }
}

// The colour set on the button itself, not the colour shown after any parent's tint.
const ccColor3B& CCControlButton::getColor() { return _realColor; }

void CCControlButton::setColor(const ccColor3B& color) {
  // Every background in the table takes the colour, not only the shown one, which also overwrites
  // any grey or disabled dim they wore.
  CCControl::setColor(color);
  if (m_backgroundSpriteDispatchTable != nullptr) {
    CCDictElement* element = nullptr;
    CCDICT_FOREACH(m_backgroundSpriteDispatchTable, element) {
      static_cast<CCScale9Sprite*>(element->getObject())->setColor(color);
    }
  }
  // A disabled button's background keeps its dim over the new colour.
  if (m_eState == CCControlStateDisabled) {
    needsLayout();
  }
}

// CCControl updates the state; the relayout shows that state's look, dimmed when disabled without
// one.
void CCControlButton::setEnabled(bool enabled) {
  CCControl::setEnabled(enabled);
  needsLayout();
}

void CCControlButton::setSelected(bool enabled) {
  CCControl::setSelected(enabled);
  needsLayout();
}

static bool sameColour(const ccColor3B& a, const ccColor3B& b) {
  return a.r == b.r && a.g == b.g && a.b == b.b;
}


// Puts back the saved colour only if the background still shows the grey, so a colour set during
// the press survives. Either way, the reference taken in setHighlighted is released and the slot
// cleared.
void CCControlButton::undoGreyHighlightOfBackground() {
  if (m_tintedBackground == nullptr) {
    return;
  }
  if (sameColour(m_tintedBackground->getColor(), kGreyHighlight)) {
    m_tintedBackground->setColor(m_savedBackgroundColor);
  }
  m_tintedBackground->release();
  m_tintedBackground = nullptr;
}

// A title colour is restored only when one was tinted. Either the saved highlighted colour is
// written back, or the entry is removed so the highlighted state falls back to the normal colour
// again.
void CCControlButton::undoGreyHighlight() {
  undoGreyHighlightOfBackground();
  if (!m_titleTinted) {
    return;
  }
  m_titleTinted = false;
  // A colour set for the highlighted state during the press stays.
  if (!sameColour(getTitleColorForState(CCControlStateHighlighted), kGreyHighlight)) {
    return;
  }
  if (m_hadHighlightedTitleColor) {
    setTitleColorForState(m_savedHighlightedTitleColor, CCControlStateHighlighted);
  } else if (m_titleColorDispatchTable != nullptr) {
    m_titleColorDispatchTable->removeObjectForKey(stateKey(CCControlStateHighlighted));
    // removeObjectForKey does not relayout by itself, unlike setTitleColorForState, so the current
    // state is checked here.
    if (getState() == CCControlStateHighlighted) {
      needsLayout();
    }
  }
}

void CCControlButton::setHighlighted(bool enabled) {
  // The state is set before CCControl's own handling, so the layout below already sees it.
  m_eState = enabled ? CCControlStateHighlighted : CCControlStateNormal;
  CCControl::setHighlighted(enabled);
  // A running zoom bounce is stopped so it cannot fight the new target scale.
  CCAction* zoom = getActionByTag(kCCControlButtonZoomActionTag);
  if (zoom != nullptr) {
    stopAction(zoom);
  }
  needsLayout();
  // The grey of a press lasts only while pressed: otherwise a layout's
  // highlighted title colour, and the normal background when it stands in
  // for a highlighted one, stayed grey after the first press.
  if (!enabled) {
    undoGreyHighlight();
  }
  // Without zoom on touch down, there is no grey tint and no scaling. This is the case inside
  // ccTouchEnded, which turns zoom off before un-highlighting.
  if (!m_zoomOnTouchDown) {
    return;
  }
  if (greyHighlight && enabled) {
    // The original highlighted colour is saved only on the first tint of a press, so highlighting
    // again while already tinted never saves the grey as the original.
    if (!m_titleTinted) {
      m_hadHighlightedTitleColor =
          m_titleColorDispatchTable != nullptr &&
          m_titleColorDispatchTable->objectForKey(stateKey(CCControlStateHighlighted)) != nullptr;
      m_savedHighlightedTitleColor = getTitleColorForState(CCControlStateHighlighted);
      m_titleTinted = true;
    }
    setTitleColorForState(kGreyHighlight, CCControlStateHighlighted);
    CCScale9Sprite* background = getBackgroundSpriteForState(CCControlStateHighlighted);
    // A different sprite now resolving for the highlighted state first releases the previously
    // tinted one, then becomes the one whose colour is saved and restored.
    if (background != nullptr && background != m_tintedBackground) {
      undoGreyHighlightOfBackground();
      background->retain();
      m_tintedBackground = background;
      m_savedBackgroundColor = background->getColor();
    }
    if (background != nullptr) {
      background->setColor(kGreyHighlight);
    }
  }
  const float target =
      (isHighlighted() && isEnabled() && !isSelected()) ? m_scaleSaved * 0.8f : m_scaleSaved;
  setScale(target);
  CCAction* bounce = CCEaseBounceOut::create(CCSequence::createWithTwoActions(
      CCScaleTo::create(0.3f, m_scaleSaved * 0.85f), CCScaleTo::create(0.3f, target)));
  // The tag lets the next highlight, touch begin or cancel find and stop this bounce.
  bounce->setTag(kCCControlButtonZoomActionTag);
  runAction(bounce);
}

// --- layout ---

void CCControlButton::needsLayout() {
  // Returns until initialisation has created the dictionaries and set the flag.
  if (!m_bParentInited) {
    return;
  }
  // The previously shown label and background are hidden first; whatever resolves for the current
  // state is shown again at the end.
  if (m_titleLabel != nullptr) {
    m_titleLabel->setVisible(false);
  }
  if (m_backgroundSprite != nullptr) {
    m_backgroundSprite->setVisible(false);
  }
  setLabelAnchorPoint(m_labelAnchorPoint);

  CCString* title = getTitleForState(m_eState);
  // The title is retained before the old one is released, so the same string kept across layouts
  // is not freed.
  CC_SAFE_RETAIN(title);
  CC_SAFE_RELEASE(m_currentTitle);
  m_currentTitle = title;
  m_currentTitleColor = getTitleColorForState(m_eState);
  // Disabled without a look of its own: the normal look, dimmed, so that a
  // button that does nothing never looks like one that does.
  const bool dim = m_eState == CCControlStateDisabled;
  // Dims only when the disabled state has no colour of its own, whether the table is missing or
  // lacks that entry; a disabled colour from the layout is used as given.
  if (dim && (m_titleColorDispatchTable == nullptr ||
              m_titleColorDispatchTable->objectForKey(stateKey(CCControlStateDisabled)) ==
                  nullptr)) {
    m_currentTitleColor = disabledDim(m_currentTitleColor);
  }

  setTitleLabel(getTitleLabelForState(m_eState));
  const CCPoint centre(m_obContentSize.width / 2, m_obContentSize.height / 2);
  if (m_titleLabel != nullptr) {
    CCLabelProtocol* label = asLabel(m_titleLabel);
    if (label != nullptr && m_currentTitle != nullptr) {
      label->setString(m_currentTitle->getCString());
    }
    CCRGBAProtocol* rgba = asRGBA(m_titleLabel);
    if (rgba != nullptr) {
      rgba->setColor(m_currentTitleColor);
    }
    m_titleLabel->setPosition(centre);
  }

  // The background dimmed by the last layout takes the button's colour
  // back (a colour set on it meanwhile stays).
  if (m_backgroundSprite != nullptr &&
      sameColour(m_backgroundSprite->getColor(), disabledDim(getColor()))) {
    m_backgroundSprite->setColor(getColor());
  }
  setBackgroundSprite(getBackgroundSpriteForState(m_eState));
  if (m_backgroundSprite != nullptr) {
    m_backgroundSprite->setPosition(centre);
    if (dim && m_backgroundSpriteDispatchTable != nullptr &&
        m_backgroundSpriteDispatchTable->objectForKey(stateKey(CCControlStateDisabled)) ==
            nullptr) {
      m_backgroundSprite->setColor(disabledDim(getColor()));
    }
  }

  // The title's box is measured after the text and colour are applied, so it reflects the new
  // string.
  const CCSize titleSize = m_titleLabel != nullptr ? m_titleLabel->boundingBox().size : CCSizeZero;

  if (m_backgroundSprite != nullptr) {
    if (m_doesAdjustBackgroundImage) {
      // With a title of 100 by 20 and margins of 8 and 2, the background becomes 116 by 24.
      m_backgroundSprite->setContentSize(
          CCSize(titleSize.width + 2.0f * m_marginH, titleSize.height + 2.0f * m_marginV));
    } else {
      CCSize preferred = m_backgroundSprite->getPreferredSize();
      // An axis left at zero or below in the preferred size takes the title's extent on that axis.
      if (preferred.width <= 0) {
        preferred.width = titleSize.width;
      }
      if (preferred.height <= 0) {
        preferred.height = titleSize.height;
      }
      m_backgroundSprite->setContentSize(preferred);
    }
  }

  const CCRect labelBox = m_titleLabel != nullptr ? m_titleLabel->boundingBox() : CCRectZero;
  const CCRect backgroundBox =
      m_backgroundSprite != nullptr ? m_backgroundSprite->boundingBox() : CCRectZero;
  // Both boxes are around the old centre, so the union's size is right even though its origin is
  // not. With a zero content size, a 116 by 24 background centred at (0, 0) gives a button of 116
  // by 24.
  const CCRect maxRect = CCControlUtils::CCRectUnion(labelBox, backgroundBox);
  setContentSize(CCSize(maxRect.size.width, maxRect.size.height));

  // The new content size moves the centre, for example to (58, 12) in the case above, so the label
  // and background are positioned again.
  const CCPoint newCentre(m_obContentSize.width / 2, m_obContentSize.height / 2);
  if (m_titleLabel != nullptr) {
    m_titleLabel->setPosition(newCentre);
    m_titleLabel->setVisible(true);
  }
  if (m_backgroundSprite != nullptr) {
    m_backgroundSprite->setPosition(newCentre);
    m_backgroundSprite->setVisible(true);
  }
}

// --- touches ---

bool CCControlButton::isTouchHeld() { return isHighlighted() || m_isPushed; }

// At the saved scale, the normal hit test applies. Otherwise the bounding box is grown by dividing
// out the current scale and shifting around the anchor: at scale 0.8, an 80-point-wide box with
// anchor 0.5 becomes 100 wide, moved left by 10.
bool CCControlButton::isTouchInside(CCTouch* touch) {
  if (getScaleX() == m_scaleSaved) {
    return CCControl::isTouchInside(touch);
  }
  // Zoomed: the box the button has at its saved scale.
  CCPoint location = touch->getLocation();
  if (getParent() != nullptr) {
    location = getParent()->convertToNodeSpace(location);
  }
  CCRect box = boundingBox();
  const float width = box.size.width / getScaleX();
  const float height = box.size.height / getScaleY();
  box.origin.x -= (width - box.size.width) * getAnchorPoint().x;
  box.origin.y -= (height - box.size.height) * getAnchorPoint().y;
  box.size = CCSize(width, height);
  return box.containsPoint(location);
}

bool CCControlButton::ccTouchBegan(CCTouch* pTouch, CCEvent* pEvent) {
  CC_UNUSED_PARAM(pEvent);
  // Returning false leaves the touch to other handlers when the touch is outside, the button is
  // disabled, or the button or any ancestor is hidden.
  if (!isTouchInside(pTouch) || !isEnabled() || !isVisible() || !hasVisibleParents()) {
    return false;
  }
  // The drag flags describe only this touch; they are only set during moves, never cleared then.
  dragFarX = false;
  dragFarY = false;
  dragMoved = false;
  dragSteepUp = false;
  m_isPushed = true;
  // Zoom is turned back on here because ccTouchEnded turns it off.
  m_zoomOnTouchDown = true;
  // A release bounce still running from the last tap is stopped, and the scale reset, so the saved
  // scale below is the resting one.
  CCAction* release = getActionByTag(kCCControlButtonReleaseActionTag);
  if (release != nullptr) {
    stopAction(release);
    setScale(m_scaleSaved);
  }
  // The bounce of a cancel may still run: start from the saved scale, or
  // the button would shrink a little with every quick press.
  CCAction* zoom = getActionByTag(kCCControlButtonZoomActionTag);
  if (zoom != nullptr) {
    stopAction(zoom);
    setScale(m_scaleSaved);
  }
  // Captured only after any running bounce is stopped, so it is the scale that zoom and release
  // return to.
  m_scaleSaved = getScaleX();
  setHighlighted(true);
  sendActionsForControlEvents(CCControlEventTouchDown);
  return true;
}

void CCControlButton::ccTouchMoved(CCTouch* pTouch, CCEvent* pEvent) {
  CC_UNUSED_PARAM(pEvent);
  const CCPoint location = pTouch->getLocation();
  const CCPoint start = pTouch->getStartLocation();
  // Offsets are taken from the touch's start, with coordinates truncated to whole points before
  // subtracting.
  const int dx = static_cast<int>(location.x) - static_cast<int>(start.x);
  const int dy = static_cast<int>(location.y) - static_cast<int>(start.y);
  if (std::abs(dx) > 50) {
    dragFarX = true;
  }
  if (std::abs(dy) > 50) {
    dragFarY = true;
    dragMoved = true;
  } else if (std::abs(dx) > 10 || std::abs(dy) > 10) {
    dragMoved = true;
  }
  // Only upward moves are tested. In the example, dx/dy is 0.5, inside the range -0.73 to 1.73, so
  // dragSteepUp is set.
  if (dy > 0) {
    const float ratio = static_cast<float>(dx) / static_cast<float>(dy);
    if (ratio >= -0.73f && ratio <= 1.73f) {
      dragSteepUp = true;
    }
  }

  // A button that was disabled, released or selected mid-touch only drops its highlight and sends
  // no drag event.
  if (!isEnabled() || !m_isPushed || isSelected()) {
    if (isHighlighted()) {
      setHighlighted(false);
    }
    return;
  }
  // Each move sends exactly one drag event, chosen by whether the touch is inside and whether the
  // button is highlighted; entering and exiting also toggle the highlight and its zoom.
  const bool inside = isTouchInside(pTouch);
  if (inside && !isHighlighted()) {
    setHighlighted(true);
    sendActionsForControlEvents(CCControlEventTouchDragEnter);
  } else if (inside && isHighlighted()) {
    sendActionsForControlEvents(CCControlEventTouchDragInside);
  } else if (!inside && isHighlighted()) {
    setHighlighted(false);
    sendActionsForControlEvents(CCControlEventTouchDragExit);
  } else {
    sendActionsForControlEvents(CCControlEventTouchDragOutside);
  }
}

void CCControlButton::ccTouchEnded(CCTouch* pTouch, CCEvent* pEvent) {
  CC_UNUSED_PARAM(pEvent);
  // Zoom is switched off before un-highlighting, so setHighlighted starts no zoom-back bounce
  // here; this handler sets the scale itself.
  m_isPushed = false;
  m_zoomOnTouchDown = false;
  setHighlighted(false);
  if (isTouchInside(pTouch)) {
    CCAction* release = getActionByTag(kCCControlButtonReleaseActionTag);
    if (release != nullptr) {
      stopAction(release);
    }
    setScale(m_scaleSaved);
    if (!noReleaseBounce) {
      // From the saved scale, the bounce goes to 0.85 of it and back, then actionCallBack pins the
      // exact saved scale once the eased sequence ends.
      CCAction* bounce = CCEaseBounceOut::create(static_cast<CCActionInterval*>(CCSequence::create(
          CCScaleTo::create(0.3f, m_scaleSaved * 0.85f), CCScaleTo::create(0.3f, m_scaleSaved),
          CCCallFunc::create(this, callfunc_selector(CCControlButton::actionCallBack)), nullptr)));
      bounce->setTag(kCCControlButtonReleaseActionTag);
      runAction(bounce);
    }
    // The event is sent after the bounce starts, so a handler that removes or hides the button
    // sees the bounce already running.
    sendActionsForControlEvents(CCControlEventTouchUpInside);
  } else {
    // A release outside gets no bounce, only the resting scale.
    setScale(m_scaleSaved);
    sendActionsForControlEvents(CCControlEventTouchUpOutside);
  }
}

void CCControlButton::ccTouchCancelled(CCTouch* pTouch, CCEvent* pEvent) {
  CC_UNUSED_PARAM(pTouch);
  CC_UNUSED_PARAM(pEvent);
  // Zoom on touch down stays on here, so setHighlighted(false) starts a bounce back to the saved
  // scale; the next ccTouchBegan stops it if it is still running.
  m_isPushed = false;
  setHighlighted(false);
  if (!isRunning()) {
    // Cancelled because the button left the screen: it comes back at rest,
    // without a bounce waiting to play.
    stopActionByTag(kCCControlButtonZoomActionTag);
    stopActionByTag(kCCControlButtonReleaseActionTag);
    setScale(m_scaleSaved);
  }
  sendActionsForControlEvents(CCControlEventTouchCancel);
}

// Also keeps the scale exact after the eased sequence, whose last step could otherwise leave a
// fractional difference.
void CCControlButton::actionCallBack() { setScale(m_scaleSaved); }

NS_CC_EXT_END
