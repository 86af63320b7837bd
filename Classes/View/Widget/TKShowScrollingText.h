#pragma once
// Short feedback texts that float up by 30 points while they fade, in the
// middle of the screen or over a tile of the farm map, then remove
// themselves. One at a time: a new message disposes the one before. The
// thank-you letter animation (a letter and a text fly in, rise and fade)
// keeps out of that rule. A message's text sits on a dark translucent
// backing cut to the text, so that it reads over any art.

#include <string>

#include "engine2d.h"

namespace TillKeep {

class TKShowScrollingText : public engine2d::CCLayer {
 public:
  /// Shows `text` (empty: "No Text") for `fadeInterval` seconds; `at` (0, 0)
  /// is the screen centre, any other point a grid position of the farm map
  /// (cut to integers). Null when the container to show it in is missing.
  static TKShowScrollingText* create(const std::string& text, engine2d::CCPoint at,
                                     float fadeInterval, engine2d::ccColor3B colour,
                                     float fontSize);
  /// The thank-you letter animation at `at` (same rule for the point); 2 s.
  static void sendLetterAction(const std::string& text, engine2d::CCPoint at);

  ~TKShowScrollingText() override;

  bool initWithString(std::string text);
  bool initSendAction(std::string text);
  /// Stops the animations and removes the message; idempotent.
  void disposeScrollingText();

  virtual float getFadeInterval() const { return m_fadeInterval; }
  virtual void setFadeInterval(float seconds) { m_fadeInterval = seconds; }

  engine2d::CCLabelTTF* getLabel() const { return m_label; }
  /// 2500 (screen), 1400 (map), 0 when not shown or disposed.
  int getContainerTag() const { return m_containerTag; }
  /// The message shown last through create (not retained), null for none.
  static TKShowScrollingText* getCurrent();

  /// Tag of the message in its container, and of the letter in the layer.
  static constexpr int kMessageTag = 1401;
  static constexpr int kLetterTag = 100;
  /// Tag of the backing behind a message's text, a child of its label.
  static constexpr int kBackingTag = 101;

 private:
  TKShowScrollingText() = default;
  /// Finds the container and the target point for `at`; false without one.
  bool placeFor(const engine2d::CCPoint& at, engine2d::CCNode** container,
                engine2d::CCPoint* target);
  engine2d::CCLabelTTF* makeLabel(const std::string& shown, const engine2d::CCSize& dimensions,
                                  engine2d::CCVerticalTextAlignment vertical);
  /// Puts the backing behind the text `shown` of the label, whose box is
  /// `box` (the text at its top); it fades with the label.
  void addBacking(const std::string& shown, const engine2d::CCSize& box);

  float m_fadeInterval = 3.0f;
  engine2d::CCLabelTTF* m_label = nullptr;
  std::string m_defaultText = "No Text";
  std::string m_fontName = "SecOrigBB.ttf";
  float m_fontSize = 32.0f;
  float m_labelOffsetX = 0.0f;
  float m_labelOffsetY = 0.0f;
  engine2d::ccColor3B m_colour = {255, 255, 255};
  int m_containerTag = 0;
};

}  // namespace TillKeep
