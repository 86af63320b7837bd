#pragma once
// The push button: a title label and a nine-slice background per control
// state (falling back to the normal state), sized around them. A press
// zooms it down with a bounce, a release inside bounces it back, and the
// drag flags tell a tap from a scroll for buttons inside lists.

#include <string>

#include "GUI/CCControlExtension/CCControl.h"
#include "GUI/CCControlExtension/CCScale9Sprite.h"
#include "cocoa/CCString.h"

NS_CC_EXT_BEGIN

/// One colour as an object, so that colours can live in a dictionary.
class CCColor3bObject : public ::engine2d::CCObject {
 public:
  explicit CCColor3bObject(::engine2d::ccColor3B s_value) : value(s_value) {}
  ::engine2d::ccColor3B value;
};

/// Tags of the press zoom and of the release bounce.
enum : int {
  kCCControlButtonZoomActionTag = static_cast<int>(0xcccb0001),
  kCCControlButtonReleaseActionTag = static_cast<int>(0xcccb0002),
};

class CCControlButton : public CCControl {
 public:
  CCControlButton();
  ~CCControlButton() override;

  /// An empty title (Helvetica 12) over an empty nine-slice background.
  static CCControlButton* create();
  /// An empty title (Arial 30) over the background.
  static CCControlButton* create(CCScale9Sprite* sprite);

  bool init() override;
  /// The label must be both a CCLabelProtocol and a CCRGBAProtocol.
  virtual bool initWithLabelAndBackgroundSprite(::engine2d::CCNode* label,
                                                CCScale9Sprite* backgroundSprite);
  virtual bool initWithTitleAndFontNameAndFontSize(std::string title, const char* fontName,
                                                   float fontSize);
  virtual bool initWithBackgroundSprite(CCScale9Sprite* sprite);

  // --- what is shown now ---
  virtual ::engine2d::CCString* getCurrentTitle() { return m_currentTitle; }
  virtual const ::engine2d::ccColor3B& getCurrentTitleColor() { return m_currentTitleColor; }
  virtual ::engine2d::CCNode* getTitleLabel() { return m_titleLabel; }
  virtual void setTitleLabel(::engine2d::CCNode* label);
  virtual CCScale9Sprite* getBackgroundSprite() { return m_backgroundSprite; }
  virtual void setBackgroundSprite(CCScale9Sprite* sprite);

  /// (0, 0): the background follows the title plus the margins; any other
  /// size is kept by every background.
  virtual ::engine2d::CCSize getPreferredSize() { return m_preferredSize; }
  virtual void setPreferredSize(::engine2d::CCSize size);
  virtual bool getZoomOnTouchDown() { return m_zoomOnTouchDown; }
  virtual void setZoomOnTouchDown(bool zoom) { m_zoomOnTouchDown = zoom; }
  virtual ::engine2d::CCPoint getLabelAnchorPoint() { return m_labelAnchorPoint; }
  virtual void setLabelAnchorPoint(::engine2d::CCPoint labelAnchorPoint);

  // --- per-state tables (keys: control states) ---
  virtual ::engine2d::CCDictionary* getTitleDispatchTable() { return m_titleDispatchTable; }
  virtual void setTitleDispatchTable(::engine2d::CCDictionary* table);
  virtual ::engine2d::CCDictionary* getTitleColorDispatchTable() {
    return m_titleColorDispatchTable;
  }
  virtual void setTitleColorDispatchTable(::engine2d::CCDictionary* table);
  virtual ::engine2d::CCDictionary* getTitleLabelDispatchTable() {
    return m_titleLabelDispatchTable;
  }
  virtual void setTitleLabelDispatchTable(::engine2d::CCDictionary* table);
  virtual ::engine2d::CCDictionary* getBackgroundSpriteDispatchTable() {
    return m_backgroundSpriteDispatchTable;
  }
  virtual void setBackgroundSpriteDispatchTable(::engine2d::CCDictionary* table);

  virtual int getVerticalMargin() { return m_marginV; }
  virtual int getHorizontalOrigin() { return m_marginH; }
  virtual void setMargins(int marginH, int marginV);

  /// The state's title, else the normal state's (possibly null).
  virtual ::engine2d::CCString* getTitleForState(CCControlState state);
  virtual void setTitleForState(::engine2d::CCString* title, CCControlState state);
  /// The state's colour, else the normal state's, else white.
  virtual const ::engine2d::ccColor3B getTitleColorForState(CCControlState state);
  virtual void setTitleColorForState(::engine2d::ccColor3B color, CCControlState state);
  virtual ::engine2d::CCNode* getTitleLabelForState(CCControlState state);
  virtual void setTitleLabelForState(::engine2d::CCNode* label, CCControlState state);
  /// A system-font label (size 12) showing the state's title.
  virtual void setTitleTTFForState(const char* fntFile, CCControlState state);
  virtual const char* getTitleTTFForState(CCControlState state);
  virtual void setTitleTTFSizeForState(float size, CCControlState state);
  virtual float getTitleTTFSizeForState(CCControlState state);
  /// A bitmap-font label showing the state's title.
  virtual void setTitleBMFontForState(const char* fntFile, CCControlState state);
  virtual const char* getTitleBMFontForState(CCControlState state);
  virtual CCScale9Sprite* getBackgroundSpriteForState(CCControlState state);
  virtual void setBackgroundSpriteForState(CCScale9Sprite* sprite, CCControlState state);
  virtual void setBackgroundSpriteFrameForState(::engine2d::CCSpriteFrame* spriteFrame,
                                                CCControlState state);
  /// A three-slice background whose middle third stretches sideways.
  virtual void setCCBButtonBackgroundSpriteFrameForState(::engine2d::CCSpriteFrame* spriteFrame,
                                                         CCControlState state);

  // --- control ---
  bool ccTouchBegan(::engine2d::CCTouch* pTouch, ::engine2d::CCEvent* pEvent) override;
  void ccTouchMoved(::engine2d::CCTouch* pTouch, ::engine2d::CCEvent* pEvent) override;
  void ccTouchEnded(::engine2d::CCTouch* pTouch, ::engine2d::CCEvent* pEvent) override;
  void ccTouchCancelled(::engine2d::CCTouch* pTouch, ::engine2d::CCEvent* pEvent) override;
  GLubyte getOpacity() override;
  void setOpacity(GLubyte opacity) override;
  const ::engine2d::ccColor3B& getColor() override;
  void setColor(const ::engine2d::ccColor3B& color) override;
  void setEnabled(bool enabled) override;
  void setSelected(bool enabled) override;
  /// Also zooms: down to 0.8 of the saved scale with a bounce while
  /// pressed, back when released (only while zoom on touch down is on).
  void setHighlighted(bool enabled) override;
  void needsLayout() override;
  /// While zoomed, tests against the unzoomed box.
  bool isTouchInside(::engine2d::CCTouch* touch) override;

  /// The last step of the release bounce: back to the saved scale.
  void actionCallBack();
  bool isPushed() const { return m_isPushed; }
  /// Held while pushed, even when the touch has moved off the button.
  bool isTouchHeld() override;

  // Read and written by embedding code.
  bool dragFarX;     ///< moved more than 50 points sideways in this touch
  bool dragFarY;     ///< moved more than 50 points up or down
  bool dragMoved;    ///< moved more than 10 points on either axis
  bool dragSteepUp;  ///< moved upwards, steeply enough to be a lift
  /// Tints the highlighted title and background grey while a zoomed press
  /// lasts; the release puts back the colours the grey replaced.
  bool greyHighlight;
  /// A touch that ends inside does not bounce.
  bool noReleaseBounce;

 protected:
  ::engine2d::CCString* m_currentTitle;
  ::engine2d::ccColor3B m_currentTitleColor;
  bool m_doesAdjustBackgroundImage;
  ::engine2d::CCNode* m_titleLabel;
  CCScale9Sprite* m_backgroundSprite;
  ::engine2d::CCSize m_preferredSize;
  bool m_zoomOnTouchDown;
  ::engine2d::CCPoint m_labelAnchorPoint;
  bool m_isPushed;
  bool m_bParentInited;
  float m_scaleSaved;
  ::engine2d::CCDictionary* m_titleDispatchTable;
  ::engine2d::CCDictionary* m_titleColorDispatchTable;
  ::engine2d::CCDictionary* m_titleLabelDispatchTable;
  ::engine2d::CCDictionary* m_backgroundSpriteDispatchTable;
  int m_marginV;
  int m_marginH;
  /// Puts back what the grey of a press replaced, where it is still grey.
  void undoGreyHighlight();
  void undoGreyHighlightOfBackground();
  /// The grey of a press is on the highlighted title colour; whether that
  /// state had a colour of its own, and which.
  bool m_titleTinted;
  bool m_hadHighlightedTitleColor;
  ccColor3B m_savedHighlightedTitleColor;
  /// The background wearing the grey of a press (retained) and its colour
  /// before.
  CCScale9Sprite* m_tintedBackground;
  ccColor3B m_savedBackgroundColor;
};

NS_CC_EXT_END
