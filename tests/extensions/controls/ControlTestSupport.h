#pragma once
// Helpers of the control, scroll view and edit box tests: a director running
// one scene on the 480 x 320 view, touches entered through the GL view the
// way the window system enters them, and generated images.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine2d.h"
#include "extensions.h"
#include "testkit/GLFixtures.h"

namespace controltest {

// The shared scene fixture at 160 dpi.
class SceneFixture : public testkit::SceneGLFixture {
 protected:
  void SetUp() override {
    engine2d::CCDevice::setDPI(160);
    SceneGLFixture::SetUp();
  }
};

/// An RGBA8888 texture of w x h pixels whose rows come top row first;
/// `pixel(x, y)` gives the colour of image pixel (x, y) with y down. Nearest
/// filtering, so that stretched pieces keep exact colours.
template <typename F>
engine2d::CCTexture2D* makeTexture(int w, int h, F pixel) {
  std::vector<unsigned char> data(static_cast<size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const engine2d::ccColor3B c = pixel(x, y);
      unsigned char* p = &data[(static_cast<size_t>(y) * w + x) * 4];
      p[0] = c.r;
      p[1] = c.g;
      p[2] = c.b;
      p[3] = 255;
    }
  }
  engine2d::CCTexture2D* texture = new engine2d::CCTexture2D();
  texture->initWithData(data.data(), engine2d::kCCTexture2DPixelFormat_RGBA8888, w, h,
                        engine2d::CCSize(static_cast<float>(w), static_cast<float>(h)));
  texture->setAliasTexParameters();
  texture->autorelease();
  return texture;
}

/// A nine-slice background of one colour (a 6 x 6 image).
inline engine2d::extension::CCScale9Sprite* solidNineSlice(const engine2d::ccColor3B& colour) {
  engine2d::CCTexture2D* texture = makeTexture(6, 6, [colour](int, int) { return colour; });
  engine2d::CCSpriteFrame* frame =
      engine2d::CCSpriteFrame::createWithTexture(texture, engine2d::CCRect(0, 0, 6, 6));
  return engine2d::extension::CCScale9Sprite::createWithSpriteFrame(frame);
}

/// Records control events as "<name>:<event>".
class EventLog : public engine2d::CCObject {
 public:
  explicit EventLog(std::string name = "a") : m_name(std::move(name)) {}
  void onEvent(engine2d::CCObject* sender, unsigned int event) {
    lastSender = sender;
    events.push_back(event);
    if (shared != nullptr) {
      shared->push_back(m_name + ":" + std::to_string(event));
    }
  }
  void other(engine2d::CCObject* sender, unsigned int event) {
    CC_UNUSED_PARAM(sender);
    if (shared != nullptr) {
      shared->push_back(m_name + ".other:" + std::to_string(event));
    }
  }
  std::vector<unsigned int> events;
  std::vector<std::string>* shared = nullptr;
  engine2d::CCObject* lastSender = nullptr;

 private:
  std::string m_name;
};

}  // namespace controltest
