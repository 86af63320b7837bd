/*
 * Builds SDL events the way the window system would deliver them, so tests can feed them into the
 * view; the delegate turns every callback into one string in call order, and countPixels reads
 * back a screen rectangle and counts the pixels that a colour predicate accepts.
 */
#pragma once
// Helpers of the edit box tests: a recording delegate, SDL input events
// entered through the GL view, and pixel counts.

#include <SDL.h>

#include <cstring>
#include <string>
#include <vector>

#include "extensions/controls/ControlTestSupport.h"
#include "testkit/Pixels.h"

namespace editboxtest {

// Each callback adds one entry, and text changes carry the new text, so a whole editing session
// can be checked with one vector comparison.
class RecordingDelegate : public engine2d::extension::CCEditBoxDelegate {
 public:
  void editBoxEditingDidBegin(engine2d::extension::CCEditBox*) override { log.push_back("begin"); }
  void editBoxEditingDidEnd(engine2d::extension::CCEditBox*) override { log.push_back("end"); }
  void editBoxTextChanged(engine2d::extension::CCEditBox*, const std::string& text) override {
    log.push_back("changed " + text);
  }
  void editBoxReturn(engine2d::extension::CCEditBox*) override { log.push_back("return"); }
  std::vector<std::string> log;
};

inline SDL_Event textInput(const char* text) {
  SDL_Event e;
  SDL_zero(e);
  e.type = SDL_TEXTINPUT;
  // SDL_zero cleared the buffer and the copy stops one byte short, so the last byte always stays a
  // terminator; longer text is cut.
  std::strncpy(e.text.text, text, sizeof(e.text.text) - 1);
  return e;
}

inline SDL_Event textEditing(const char* text) {
  SDL_Event e;
  SDL_zero(e);
  e.type = SDL_TEXTEDITING;
  std::strncpy(e.edit.text, text, sizeof(e.edit.text) - 1);
  // Reports the full length even when the copied text was cut.
  e.edit.length = static_cast<Sint32>(std::strlen(text));
  return e;
}

inline SDL_Event keyDown(SDL_Keycode key) {
  SDL_Event e;
  SDL_zero(e);
  e.type = SDL_KEYDOWN;
  e.key.state = SDL_PRESSED;
  e.key.keysym.sym = key;
  return e;
}

/// Pixels of the rectangle whose colour passes `test`.
template <typename F>
int countPixels(int x, int y, int w, int h, F test) {
  const std::vector<uint8_t> px = testkit::readPixels(x, y, w, h);
  int n = 0;
  // Steps four bytes per pixel and passes only the first three, so the fourth is never read; the
  // bound skips any incomplete last pixel.
  for (size_t i = 0; i + 3 < px.size(); i += 4) {
    if (test(px[i], px[i + 1], px[i + 2])) {
      ++n;
    }
  }
  return n;
}

inline bool whitish(uint8_t r, uint8_t g, uint8_t b) { return r > 200 && g > 200 && b > 200; }
inline bool greyish(uint8_t r, uint8_t g, uint8_t b) {
  // Within 19 either way, so (150, 160, 165) counts as grey but (150, 175, 150) does not.
  auto near = [](int a, int b) { return a - b < 20 && b - a < 20; };
  return r > 100 && r < 200 && near(r, g) && near(g, b) && near(r, b);
}

}  // namespace editboxtest
