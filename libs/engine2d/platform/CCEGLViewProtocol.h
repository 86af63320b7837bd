#pragma once
// The platform-independent half of the GL view: frame size, design
// resolution, viewport and scissor in design points, and touch bookkeeping.

#include "cocoa/CCGeometry.h"
#include "platform/CCPlatformMacros.h"

NS_CC_BEGIN

class CCSet;
class CCTouch;
class EGLTouchDelegate;

/// How the design area is laid onto the frame.
enum ResolutionPolicy {
  /// Stretched to the frame; X and Y scale independently.
  kResolutionExactFit = 0,
  /// One scale, the larger: the design area covers the frame and is cropped.
  kResolutionNoBorder = 1,
  /// One scale, the smaller: the design area fits inside with borders.
  kResolutionShowAll = 2,
  /// Scale by height; the design width grows to fill the frame.
  kResolutionFixedHeight = 3,
  /// Scale by width; the design height grows to fill the frame.
  kResolutionFixedWidth = 4,
  /// No design resolution set yet.
  kResolutionUnKnown = 5,
};

/// At most this many touches are followed at a time.
constexpr int kMaxTouches = 5;

/// Size of the view-name buffer, terminator included.
constexpr int kViewNameSize = 50;

/// The part of the GL view shared by all platforms. Coordinates handed to the
/// game are design points; the frame is in the platform's points. The touch
/// slots are shared by all views of the process.
class CCEGLViewProtocol {
 public:
  CCEGLViewProtocol();
  virtual ~CCEGLViewProtocol();

  /// Ends the GL view: the platform stops the frame timer and drops the surface.
  virtual void end() = 0;
  virtual bool isOpenGLReady() = 0;
  /// Presents the frame drawn since the last call.
  virtual void swapBuffers() = 0;
  /// Shows (true) or hides (false) the text-input keyboard.
  virtual void setIMEKeyboardState(bool bOpen) = 0;

  /// Size of the drawing surface in the platform's points.
  virtual const CCSize& getFrameSize() const;
  /// Sets the frame size and makes the design size equal to it.
  virtual void setFrameSize(float width, float height);

  /// The part of the design area that is on screen: smaller than the design
  /// size under the no-border policy, else equal to it.
  virtual CCSize getVisibleSize() const;
  /// Design-point position of the visible area's lower-left corner.
  virtual CCPoint getVisibleOrigin() const;

  /// Sets the size the game is designed for and derives the scale and the
  /// viewport under the policy. A zero width or height changes nothing. The
  /// director follows at once (window size, statistics, projection).
  virtual void setDesignResolutionSize(float width, float height,
                                       ResolutionPolicy resolutionPolicy);
  virtual const CCSize& getDesignResolutionSize() const;

  /// The receiver of the touches (the director's touch dispatcher); not owned.
  virtual void setTouchDelegate(EGLTouchDelegate* pDelegate);

  /// glViewport of a rectangle given in design points.
  virtual void setViewPortInPoints(float x, float y, float w, float h);
  /// glScissor of a rectangle given in design points.
  virtual void setScissorInPoints(float x, float y, float w, float h);
  virtual bool isScissorEnabled();
  /// The current GL scissor box converted back to design points.
  virtual CCRect getScissorRect();

  /// Names the view (the window title where there is a window). Names longer
  /// than kViewNameSize - 1 characters are cut.
  virtual void setViewName(const char* pszViewName);
  const char* getViewName() const { return m_szViewName; }

  /// Touch reports of the platform: `num` touches with their platform ids and
  /// positions in frame points, origin at the top left.
  virtual void handleTouchesBegin(int num, int ids[], float xs[], float ys[]);
  virtual void handleTouchesMove(int num, int ids[], float xs[], float ys[]);
  virtual void handleTouchesEnd(int num, int ids[], float xs[], float ys[]);
  virtual void handleTouchesCancel(int num, int ids[], float xs[], float ys[]);

  /// Where the design area lies in the frame, in frame points.
  const CCRect& getViewPortRect() const { return m_obViewPortRect; }
  /// Frame points per design point.
  float getScaleX() const { return m_fScaleX; }
  float getScaleY() const { return m_fScaleY; }
  ResolutionPolicy getResolutionPolicy() const { return m_eResolutionPolicy; }

 protected:
  /// Collects the touches of an end or cancel report into `set` and frees
  /// their slots.
  void getSetOfTouchesEndOrCancel(CCSet& set, int num, int ids[], float xs[], float ys[]);

  EGLTouchDelegate* m_pDelegate;
  CCSize m_obScreenSize;
  CCSize m_obDesignResolutionSize;
  CCRect m_obViewPortRect;
  char m_szViewName[kViewNameSize];
  float m_fScaleX;
  float m_fScaleY;
  ResolutionPolicy m_eResolutionPolicy;

 private:
  // Gives `touch` its slot and the location of a view report at (x, y).
  void placeTouch(CCTouch* touch, int slot, float x, float y);
};

NS_CC_END
