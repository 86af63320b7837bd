/*
 * Draws and edits the text of an edit box inside the engine. initWithSize builds a clipping node
 * under the edit box that holds the text label, a grey placeholder label and a caret, and
 * updateLayout repositions them after every change. Text arrives through the input-method delegate
 * calls: insertText appends what fits under the maximum length and treats each "\n" as the return
 * key, setCompositionText shows uncommitted input after the text, and deleteBackward removes one
 * character. m_bEditing is set by didAttachWithIME and cleared by didDetachWithIME; it gates all
 * input and the caret. The edit box delegate hears when editing begins, the text changes, return
 * is pressed and editing ends.
 */
#include "GUI/CCEditBox/CCEditBoxImplLinux.h"

#include <GLES2/gl2.h>
#include <SDL.h>

#include <algorithm>

#include "CCDirector.h"
#include "actions/CCActionInterval.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "platform/linux/CCEGLView.h"
#include "support/ccUTF8.h"
#include "shaders/ccQuadBatch.h"

NS_CC_EXT_BEGIN

using namespace ::engine2d;

namespace {

const float kTextMargin = 6.0f;  // between the box's left edge and the text
const ccColor3B kPlaceHolderColor = {160, 160, 160};
const char* const kDefaultFontName = "Arial";
const int kDefaultFontSize = 20;

// Returns the director's view, or else CCEGLView::existingOpenGLView(); either may be null, and
// every caller checks for that.
CCEGLView* glView() {
  CCEGLView* view = CCDirector::sharedDirector()->getOpenGLView();
  return view != nullptr ? view : CCEGLView::existingOpenGLView();
}

// Draws its children only inside its own rectangle (and inside an enclosing
// clip), so long text does not spill out of the box.
class ClipNode : public CCNode {
 public:
  // Clips with the GL scissor in world points. The frame is this node's own rectangle carried to
  // world space, so it follows the edit box's position and scale; a rotated box yields its
  // bounding rectangle.
  void visit() override {
    if (!isVisible()) {
      return;
    }
    CCEGLView* view = glView();
    // Without a view there is no scissor to set, so the children draw unclipped.
    if (view == nullptr) {
      CCNode::visit();
      return;
    }
    const CCRect frame = CCRectApplyAffineTransform(
        CCRect(0, 0, m_obContentSize.width, m_obContentSize.height), nodeToWorldTransform());
    const bool enclosing = view->isScissorEnabled();
    const CCRect parent = enclosing ? view->getScissorRect() : CCRectZero;
    // Inside an enclosing clip, the window is the overlap of both rectangles. Width and height are
    // floored at 0, so disjoint rectangles clip everything. Example: a frame spanning x 50..150
    // inside a parent clip spanning 100..300 gives x 100 and width 50.
    if (enclosing) {
      const float x = std::max(frame.getMinX(), parent.getMinX());
      const float y = std::max(frame.getMinY(), parent.getMinY());
      const float xx = std::min(frame.getMaxX(), parent.getMaxX());
      const float yy = std::min(frame.getMaxY(), parent.getMaxY());
      view->setScissorInPoints(x, y, std::max(0.0f, xx - x), std::max(0.0f, yy - y));
    } else {
      // Batched quads are flushed before the scissor test is switched on, and again before it is
      // switched off. This makes the switch fall between earlier drawing, this node's children and
      // later drawing.
      ccQuadBatchFlush();
      glEnable(GL_SCISSOR_TEST);
      view->setScissorInPoints(frame.origin.x, frame.origin.y, frame.size.width, frame.size.height);
    }
    CCNode::visit();
    // The enclosing clip is restored rather than disabled, so the parent's clipping still applies
    // to what it draws next.
    if (enclosing) {
      view->setScissorInPoints(parent.origin.x, parent.origin.y, parent.size.width,
                               parent.size.height);
    } else {
      ccQuadBatchFlush();
      glDisable(GL_SCISSOR_TEST);
    }
  }
};

// The text without control characters (a paste may carry tabs and the like).
std::string printable(const std::string& text) {
  // Bytes below 0x20 and the byte 0x7F are dropped. Bytes of 0x80 and up pass, so multi-byte UTF-8
  // characters stay whole.
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (u >= 0x20 && u != 0x7F) {
      out.push_back(c);
    }
  }
  return out;
}

}  // namespace

CCEditBoxImpl* __createSystemEditBox(CCEditBox* pEditBox) {
  // Not initialised here. Until initWithSize runs, m_pLabel is null, and setFont, setFontColor and
  // updateLayout only store values.
  return new CCEditBoxImplLinux(pEditBox);
}

int CCEditBoxImplLinux::utf16Length(const std::string& utf8) {
  return cc_utf8_utf16_length(utf8);
}

CCEditBoxImplLinux::CCEditBoxImplLinux(CCEditBox* pEditBox)
    : CCEditBoxImpl(pEditBox),
      m_pRoot(nullptr),
      m_pLabel(nullptr),
      m_pLabelPlaceHolder(nullptr),
      m_pCaret(nullptr),
      m_strFontName(kDefaultFontName),
      m_nFontSize(kDefaultFontSize),
      m_colText(ccBLACK),  // edit fields are light: dark text unless the owner says otherwise
      m_nMaxLength(-1),
      m_eReturnType(kKeyboardReturnTypeDefault),
      m_bEditing(false) {}

CCEditBoxImplLinux::~CCEditBoxImplLinux() {
  // Detaches from the input method only if still editing.
  closeKeyboard();
  // The nodes belong to the edit box's tree.
}

bool CCEditBoxImplLinux::initWithSize(const CCSize& size) {
  if (m_pEditBox == nullptr) {
    return false;
  }
  // The clip node starts with one reference from new. addChild adds the edit box's reference and
  // release drops the first, so the edit box's tree alone keeps it. A z-order of 10 draws it over
  // the edit box's children that have a lower z-order.
  m_pRoot = new ClipNode();
  m_pRoot->init();
  m_pRoot->setAnchorPoint(CCPoint(0, 0));
  m_pEditBox->addChild(m_pRoot, 10);
  m_pRoot->release();  // held by the edit box

  m_pLabel = CCLabelTTF::create("", m_strFontName.c_str(), static_cast<float>(m_nFontSize));
  m_pLabelPlaceHolder =
      CCLabelTTF::create("", m_strFontName.c_str(), static_cast<float>(m_nFontSize));
  // The caret is a 2-point-wide bar as tall as the font. It is created white, tinted with
  // m_colText below, and stays hidden until editing starts.
  m_pCaret = CCLayerColor::create(ccc4(255, 255, 255, 255), 2, static_cast<float>(m_nFontSize));
  if (m_pLabel == nullptr || m_pLabelPlaceHolder == nullptr || m_pCaret == nullptr) {
    return false;
  }
  m_pLabel->setAnchorPoint(CCPoint(0, 0.5f));
  m_pLabel->setColor(m_colText);
  m_pCaret->setColor(m_colText);
  m_pLabelPlaceHolder->setAnchorPoint(CCPoint(0, 0.5f));
  m_pLabelPlaceHolder->setColor(kPlaceHolderColor);
  m_pCaret->setVisible(false);
  // Added in this order so the caret draws over the text, and the text over the placeholder.
  m_pRoot->addChild(m_pLabelPlaceHolder);
  m_pRoot->addChild(m_pLabel);
  m_pRoot->addChild(m_pCaret);
  // Stores the size, sizes the clip node and runs the first layout.
  setContentSize(size);
  return true;
}

void CCEditBoxImplLinux::setFont(const char* pFontName, int fontSize) {
  // A null or empty name, or a size of 0 or less, keeps the current value, so either part can be
  // changed alone.
  if (pFontName != nullptr && pFontName[0] != '\0') {
    m_strFontName = pFontName;
  }
  if (fontSize > 0) {
    m_nFontSize = fontSize;
  }
  // Before initWithSize the values are only stored; the labels and caret pick them up when they
  // are created.
  if (m_pLabel != nullptr) {
    m_pLabel->setFontName(m_strFontName.c_str());
    m_pLabel->setFontSize(static_cast<float>(m_nFontSize));
    m_pLabelPlaceHolder->setFontName(m_strFontName.c_str());
    m_pLabelPlaceHolder->setFontSize(static_cast<float>(m_nFontSize));
    m_pCaret->setContentSize(CCSize(2, static_cast<float>(m_nFontSize)));
  }
  updateLayout();
}

void CCEditBoxImplLinux::setFontColor(const ccColor3B& color) {
  m_colText = color;
  if (m_pLabel != nullptr) {
    m_pLabel->setColor(color);
    m_pCaret->setColor(color);
  }
}

void CCEditBoxImplLinux::setPlaceHolder(const char* pText) {
  m_strPlaceHolder = pText != nullptr ? pText : "";
  updateLayout();
}

void CCEditBoxImplLinux::setMaxLength(int maxLength) { m_nMaxLength = maxLength; }

void CCEditBoxImplLinux::setText(const char* pText) {
  m_strText = pText != nullptr ? pText : "";
  m_strComposition.clear();  // a composition over the old text is void
  updateLayout();
}

void CCEditBoxImplLinux::openKeyboard() {
  // Guarded by m_bEditing so a second tap while editing does not attach again; closeKeyboard
  // likewise detaches only once.
  if (!m_bEditing) {
    attachWithIME();
  }
}

void CCEditBoxImplLinux::closeKeyboard() {
  if (m_bEditing) {
    detachWithIME();
  }
}

void CCEditBoxImplLinux::didAttachWithIME() {
  // Editing before the keyboard notices go out: the box that is edited is
  // the one that slides the view.
  m_bEditing = true;
  updateLayout();
  CCEGLView* view = glView();
  if (view != nullptr) {
    view->setIMEKeyboardState(true);
    // The input method puts its candidate list under the box.
    const CCRect box =
        CCRectApplyAffineTransform(CCRect(0, 0, m_tContentSize.width, m_tContentSize.height),
                                   m_pEditBox->nodeToWorldTransform());
    const CCRect& viewPort = view->getViewPortRect();
    SDL_Rect rect;
    // SDL wants window pixels with the origin at the top left, while the box is in points with the
    // origin at the bottom left. The x position and both sizes are therefore scaled and offset by
    // the viewport, and y is flipped against the frame height using the box's top edge. Example:
    // with frame height 600, scale 1, viewport y 0 and the box's top at 400, rect.y is 200.
    rect.x = static_cast<int>(box.getMinX() * view->getScaleX() + viewPort.origin.x);
    rect.w = static_cast<int>(box.size.width * view->getScaleX());
    rect.h = static_cast<int>(box.size.height * view->getScaleY());
    rect.y = static_cast<int>(view->getFrameSize().height -
                              (box.getMaxY() * view->getScaleY() + viewPort.origin.y));
    SDL_SetTextInputRect(&rect);
  }
  if (m_pDelegate != nullptr) {
    m_pDelegate->editBoxEditingDidBegin(m_pEditBox);
  }
}

void CCEditBoxImplLinux::didDetachWithIME() {
  m_bEditing = false;
  // An uncommitted composition is discarded when editing ends, so it never reaches m_strText.
  m_strComposition.clear();
  updateLayout();
  CCEGLView* view = glView();
  if (view != nullptr) {
    view->setIMEKeyboardState(false);
  }
  if (m_pDelegate != nullptr) {
    m_pDelegate->editBoxEditingDidEnd(m_pEditBox);
  }
}

std::string CCEditBoxImplLinux::fittingPrefix(const std::string& piece) const {
  // A negative maximum means no limit, so the piece goes in whole.
  if (m_nMaxLength < 0) {
    return piece;
  }
  int units = utf16Length(m_strText);
  size_t end = 0;
  while (end < piece.size()) {
    // Each character counts as one UTF-16 unit, or two when its lead byte starts a 4-byte
    // sequence. A sequence that would run past the piece's end stops the scan, so a cut character
    // is never taken. Example: with max 5, text "abc" (3 units) and a piece of "d", a 4-byte emoji
    // and "e": "d" brings the count to 4, the emoji would make it 6, so only "d" is returned and
    // the "e" after it is dropped too.
    const size_t n = cc_utf8_sequence_length(static_cast<unsigned char>(piece[end]));
    const int more = n == 4 ? 2 : 1;
    if (units + more > m_nMaxLength || end + n > piece.size()) {
      break;
    }
    units += more;
    end += n;
  }
  return piece.substr(0, end);
}

void CCEditBoxImplLinux::insertText(const char* text, int len) {
  // Input that arrives outside an editing session is ignored.
  if (text == nullptr || len <= 0 || !m_bEditing) {
    return;
  }
  const std::string input(text, static_cast<size_t>(len));
  if (input == "\n" && !m_strComposition.empty()) {
    return;  // Return belongs to the input method while it composes
  }
  size_t start = 0;
  // The input is split at each "\n": the part before it is appended, and the newline acts as the
  // return key. The loop runs while start equals the size, so a trailing "\n" ends on an empty
  // last piece. Example: "ab\ncd" appends "ab" and presses return; since that ends editing, "cd"
  // is dropped.
  while (start <= input.size()) {
    const size_t newline = input.find('\n', start);
    const std::string piece = printable(
        input.substr(start, newline == std::string::npos ? std::string::npos : newline - start));
    if (!piece.empty()) {
      // A committed piece replaces the composition it came from.
      m_strComposition.clear();
      // The whole characters that fit go in; the rest is dropped. The input
      // method's commit may arrive cut into several inserts (32 bytes each
      // at most), and this gives the same text however it was cut.
      const std::string fits = fittingPrefix(piece);
      if (!fits.empty()) {
        m_strText += fits;
        updateLayout();
        notifyTextChanged();
      } else {
        // When nothing fits, the layout is still refreshed for the cleared composition, with no
        // change report.
        updateLayout();
      }
    }
    if (newline == std::string::npos) {
      break;
    }
    returnPressed();
    if (!m_bEditing) {
      break;  // the return key ended the editing; the rest is dropped
    }
    start = newline + 1;
  }
}

void CCEditBoxImplLinux::deleteBackward() {
  // While a composition is open, Backspace edits it inside the input method,
  // never the committed text under it.
  if (!m_bEditing || m_strText.empty() || !m_strComposition.empty()) {
    return;
  }
  // Back to the lead byte of the last character.
  size_t end = m_strText.size() - 1;
  // Walks back over UTF-8 continuation bytes (10xxxxxx). Example: "a" followed by "é" (bytes 61 C3
  // A9) stops at index 1 and leaves "a".
  while (end > 0 && (static_cast<unsigned char>(m_strText[end]) & 0xC0) == 0x80) {
    --end;
  }
  m_strText.erase(end);
  updateLayout();
  notifyTextChanged();
}

void CCEditBoxImplLinux::setCompositionText(const char* text) {
  if (!m_bEditing) {
    return;
  }
  // Control characters are removed. A null composition clears the one shown.
  m_strComposition = text != nullptr ? printable(text) : "";
  updateLayout();
}

void CCEditBoxImplLinux::returnPressed() {
  // The box and delegate are copied before closeKeyboard, so editBoxReturn still goes to them if
  // ending the editing changes m_pDelegate or this text box.
  CCEditBox* box = m_pEditBox;
  CCEditBoxDelegate* delegate = m_pDelegate;
  closeKeyboard();
  if (delegate != nullptr) {
    delegate->editBoxReturn(box);
  }
}

void CCEditBoxImplLinux::notifyTextChanged() {
  if (m_pDelegate != nullptr) {
    m_pDelegate->editBoxTextChanged(m_pEditBox, m_strText);
  }
}

// Position, anchor, visit and onEnter need nothing here: the drawn nodes live under m_pRoot, a
// child of the edit box, so the engine moves and draws them with it.
void CCEditBoxImplLinux::setPosition(const CCPoint& pos) { CC_UNUSED_PARAM(pos); }

void CCEditBoxImplLinux::setVisible(bool visible) {
  // Hiding ends editing; showing again does not reopen the keyboard.
  if (!visible) {
    closeKeyboard();
  }
}

void CCEditBoxImplLinux::setContentSize(const CCSize& size) {
  m_tContentSize = size;
  if (m_pRoot != nullptr) {
    m_pRoot->setContentSize(size);
  }
  updateLayout();
}

void CCEditBoxImplLinux::setAnchorPoint(const CCPoint& anchorPoint) {
  CC_UNUSED_PARAM(anchorPoint);
}

void CCEditBoxImplLinux::visit() {}

void CCEditBoxImplLinux::onEnter() {}

void CCEditBoxImplLinux::doAnimationWhenKeyboardMove(float duration, float distance) {
  CCScene* scene = CCDirector::sharedDirector()->getRunningScene();
  // A zero distance does nothing; a positive distance moves the scene up.
  if (scene == nullptr || distance == 0.0f) {
    return;
  }
  // With a positive duration the scene slides by a CCMoveBy; with a duration of 0 or less it jumps
  // at once.
  if (duration > 0.0f) {
    scene->runAction(CCMoveBy::create(duration, CCPoint(0, distance)));
  } else {
    scene->setPosition(scene->getPosition() + CCPoint(0, distance));
  }
}

void CCEditBoxImplLinux::updateLayout() {
  if (m_pLabel == nullptr) {
    return;
  }
  // The composition is shown right after the committed text, and the placeholder only while both
  // are empty.
  const std::string shown = m_strText + m_strComposition;
  m_pLabel->setString(shown.c_str());
  m_pLabelPlaceHolder->setString(m_strPlaceHolder.c_str());
  m_pLabelPlaceHolder->setVisible(shown.empty());

  const float middle = m_tContentSize.height / 2;
  const float textWidth = shown.empty() ? 0.0f : m_pLabel->getContentSize().width;
  // Long text slides left so that its end (and the caret) stays in view.
  const float room = m_tContentSize.width - 2 * kTextMargin;
  // Example: a box 100 wide leaves room 88. Text 120 wide then gives a shift of 35, a label x of
  // -29 and a caret x of 92, so the 2-point caret ends at 94, on the right margin.
  const float shift = std::max(0.0f, textWidth + 3.0f - room);
  m_pLabel->setPosition(CCPoint(kTextMargin - shift, middle));
  m_pLabelPlaceHolder->setPosition(CCPoint(kTextMargin, middle));
  m_pCaret->setPosition(
      CCPoint(kTextMargin - shift + textWidth + 1.0f, middle - m_nFontSize / 2.0f));
  m_pCaret->setVisible(m_bEditing);
}

NS_CC_EXT_END
