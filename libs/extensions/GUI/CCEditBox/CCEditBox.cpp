/*
 * A text input control: a control button with nine-slice backgrounds whose text editing is done by
 * a platform object from __createSystemEditBox. Many setters store nothing and pass straight to
 * that object. The node setters for position, size, anchor and visibility update both the button
 * and that object, so the two stay aligned. Touching up inside opens the keyboard. The keyboard
 * notices ask the platform object to animate by the overlap with the keyboard, and back by the
 * same amount.
 */
#include "GUI/CCEditBox/CCEditBox.h"

#include "GUI/CCEditBox/CCEditBoxImpl.h"
#include "cocoa/CCAffineTransform.h"

NS_CC_EXT_BEGIN

using namespace ::engine2d;

// -1 marks a font size that is not set yet; setFontName holds the font back until a size is given.
CCEditBox::CCEditBox()
    : m_pEditBoxImpl(nullptr),
      m_pDelegate(nullptr),
      m_nFontSize(-1),
      m_nPlaceholderFontSize(-1),
      m_fAdjustHeight(0.0f) {}

CCEditBox::~CCEditBox() {
  if (m_pEditBoxImpl != nullptr) {
    // The owner may be gone already: no more reports while the box dies.
    m_pEditBoxImpl->setDelegate(nullptr);
    m_pEditBoxImpl->closeKeyboard();
    delete m_pEditBoxImpl;
    m_pEditBoxImpl = nullptr;
  }
}

CCEditBox* CCEditBox::create(const CCSize& size, CCScale9Sprite* pNormal9SpriteBg,
                             CCScale9Sprite* pPressed9SpriteBg,
                             CCScale9Sprite* pDisabled9SpriteBg) {
  // The init can fail after it has made the platform object; delete runs the destructor, which
  // disposes of that object as well.
  CCEditBox* box = new CCEditBox();
  if (!box->initWithSizeAndBackgroundSprite(size, pNormal9SpriteBg)) {
    delete box;
    return nullptr;
  }
  if (pPressed9SpriteBg != nullptr) {
    box->setBackgroundSpriteForState(pPressed9SpriteBg, CCControlStateHighlighted);
  }
  if (pDisabled9SpriteBg != nullptr) {
    box->setBackgroundSpriteForState(pDisabled9SpriteBg, CCControlStateDisabled);
  }
  box->greyHighlight = false;
  box->autorelease();
  return box;
}

bool CCEditBox::initWithSizeAndBackgroundSprite(const CCSize& size,
                                                CCScale9Sprite* pNormal9SpriteBg) {
  if (!CCControlButton::initWithBackgroundSprite(pNormal9SpriteBg)) {
    return false;
  }
  // Deleting any earlier platform object lets the init run twice without leaking; deleting null
  // does nothing.
  delete m_pEditBoxImpl;
  m_pEditBoxImpl = __createSystemEditBox(this);
  // A null platform object, or one whose size init fails, fails the whole init.
  if (m_pEditBoxImpl == nullptr || !m_pEditBoxImpl->initWithSize(size)) {
    return false;
  }
  setZoomOnTouchDown(false);
  setPreferredSize(size);
  setPosition(CCPoint(0, 0));
  // The action fires on touch up inside, so a drag that ends outside the box does not open the
  // keyboard.
  addTargetWithActionForControlEvents(this, cccontrol_selector(CCEditBox::touchDownAction),
                                      CCControlEventTouchUpInside);
  return true;
}

void CCEditBox::touchDownAction(CCObject* sender, unsigned int controlEvent) {
  CC_UNUSED_PARAM(sender);
  CC_UNUSED_PARAM(controlEvent);
  if (m_pEditBoxImpl != nullptr) {
    m_pEditBoxImpl->openKeyboard();
  }
}

void CCEditBox::setDelegate(CCEditBoxDelegate* pDelegate) {
  m_pDelegate = pDelegate;
  if (m_pEditBoxImpl != nullptr) {
    m_pEditBoxImpl->setDelegate(pDelegate);
  }
}

void CCEditBox::setText(const char* pText) {
  if (pText != nullptr && m_pEditBoxImpl != nullptr) {
    m_pEditBoxImpl->setText(pText);
  }
}

const char* CCEditBox::getText() {
  if (m_pEditBoxImpl != nullptr) {
    const char* text = m_pEditBoxImpl->getText();
    if (text != nullptr) {
      return text;
    }
  }
  // Never null: callers get an empty string when there is no platform object or no text.
  return "";
}

void CCEditBox::setFontName(const char* pFontName) {
  m_strFontName = pFontName != nullptr ? pFontName : "";
  // The font reaches the platform object only once both name and size are set; a name given before
  // any size waits until setFontSize sends both.
  if (m_pEditBoxImpl != nullptr && m_nFontSize != -1) {
    m_pEditBoxImpl->setFont(m_strFontName.c_str(), m_nFontSize);
  }
}

void CCEditBox::setFontSize(int fontSize) {
  m_nFontSize = fontSize;
  if (m_pEditBoxImpl != nullptr && !m_strFontName.empty()) {
    m_pEditBoxImpl->setFont(m_strFontName.c_str(), m_nFontSize);
  }
}

void CCEditBox::setFontColor(const ccColor3B& color) {
  if (m_pEditBoxImpl != nullptr) {
    m_pEditBoxImpl->setFontColor(color);
  }
}

void CCEditBox::setPlaceHolder(const char* pText) {
  if (pText != nullptr && m_pEditBoxImpl != nullptr) {
    m_pEditBoxImpl->setPlaceHolder(pText);
  }
}

void CCEditBox::setPlaceholderFontSize(int fontSize) { m_nPlaceholderFontSize = fontSize; }

void CCEditBox::setMaxLength(int maxLength) {
  if (m_pEditBoxImpl != nullptr) {
    m_pEditBoxImpl->setMaxLength(maxLength);
  }
}

int CCEditBox::getMaxLength() {
  // -1 when there is no platform object to ask.
  return m_pEditBoxImpl != nullptr ? m_pEditBoxImpl->getMaxLength() : -1;
}

void CCEditBox::setReturnType(KeyboardReturnType returnType) {
  if (m_pEditBoxImpl != nullptr) {
    m_pEditBoxImpl->setReturnType(returnType);
  }
}

void CCEditBox::setPosition(const CCPoint& pos) {
  CCControlButton::setPosition(pos);
  // Forwarded after the node update, so the native field follows the button.
  if (m_pEditBoxImpl != nullptr) {
    m_pEditBoxImpl->setPosition(pos);
  }
}

void CCEditBox::setVisible(bool visible) {
  CCControlButton::setVisible(visible);
  if (m_pEditBoxImpl != nullptr) {
    m_pEditBoxImpl->setVisible(visible);
  }
}

void CCEditBox::setContentSize(const CCSize& size) {
  CCControlButton::setContentSize(size);
  if (m_pEditBoxImpl != nullptr) {
    m_pEditBoxImpl->setContentSize(size);
  }
}

void CCEditBox::setAnchorPoint(const CCPoint& anchorPoint) {
  CCControlButton::setAnchorPoint(anchorPoint);
  if (m_pEditBoxImpl != nullptr) {
    m_pEditBoxImpl->setAnchorPoint(anchorPoint);
  }
}

void CCEditBox::visit() {
  CCControlButton::visit();
  // The button draws first, then the platform object's own visit runs.
  if (m_pEditBoxImpl != nullptr) {
    m_pEditBoxImpl->visit();
  }
}

void CCEditBox::onEnter() {
  CCControlButton::onEnter();
  if (m_pEditBoxImpl != nullptr) {
    m_pEditBoxImpl->onEnter();
  }
}

void CCEditBox::onExit() {
  CCControlButton::onExit();
  if (m_pEditBoxImpl != nullptr) {
    // Leaving the scene closes any open keyboard for this box.
    m_pEditBoxImpl->closeKeyboard();
  }
}

void CCEditBox::keyboardWillShow(CCIMEKeyboardNotificationInfo& info) {
  // Every live box hears the notice; only the one being edited may move the
  // view, or two boxes would move it twice.
  if (m_pEditBoxImpl == nullptr || !m_pEditBoxImpl->isEditing()) {
    return;
  }
  // Reset on every show, so a keyboard that misses the box leaves nothing for the hide to undo.
  m_fAdjustHeight = 0.0f;
  if (info.end.size.width <= 0 || info.end.size.height <= 0) {
    return;  // no on-screen keyboard (a desktop)
  }
  // Example: for a keyboard end rect of (0, 0, 320, 216) and a box whose world bottom is at y =
  // 100, the margin makes it 96, the rects meet, and the move is 216 - 96 = 120.
  CCRect tracked = CCRectApplyAffineTransform(
      CCRect(0, 0, getContentSize().width, getContentSize().height), nodeToWorldTransform());
  tracked.origin.y -= 4;  // a margin between box and keyboard
  if (!tracked.intersectsRect(info.end)) {
    return;
  }
  m_fAdjustHeight = info.end.getMaxY() - tracked.getMinY();
  m_pEditBoxImpl->doAnimationWhenKeyboardMove(info.duration, m_fAdjustHeight);
}

void CCEditBox::keyboardDidShow(CCIMEKeyboardNotificationInfo& info) { CC_UNUSED_PARAM(info); }

void CCEditBox::keyboardWillHide(CCIMEKeyboardNotificationInfo& info) {
  // Back by exactly what this box's show moved, once.
  if (m_fAdjustHeight == 0.0f || m_pEditBoxImpl == nullptr) {
    return;
  }
  m_pEditBoxImpl->doAnimationWhenKeyboardMove(info.duration, -m_fAdjustHeight);
  m_fAdjustHeight = 0.0f;
}

void CCEditBox::keyboardDidHide(CCIMEKeyboardNotificationInfo& info) { CC_UNUSED_PARAM(info); }

NS_CC_EXT_END
