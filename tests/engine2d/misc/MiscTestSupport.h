#pragma once
// Textures and fixtures of the progress timer, progress action and orbit
// camera tests.

#include <GLES2/gl2.h>

#include <vector>

#include <gtest/gtest.h>

#include "CCDirector.h"
#include "sprite_nodes/CCSprite.h"
#include "testkit/GLFixtures.h"
#include "textures/CCTexture2D.h"

namespace misc_test {

// A w x h opaque texture: the left half `left`, the right half `right`.
inline engine2d::CCTexture2D* halvesTexture(int w, int h, const unsigned char left[3],
                                            const unsigned char right[3]) {
  std::vector<unsigned char> px(static_cast<size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const unsigned char* c = x < w / 2 ? left : right;
      unsigned char* p = &px[(static_cast<size_t>(y) * w + x) * 4];
      p[0] = c[0];
      p[1] = c[1];
      p[2] = c[2];
      p[3] = 255;
    }
  }
  engine2d::CCTexture2D* t = new engine2d::CCTexture2D();
  t->initWithData(px.data(), engine2d::kCCTexture2DPixelFormat_RGBA8888, w, h,
                  engine2d::CCSize(static_cast<float>(w), static_cast<float>(h)));
  t->autorelease();
  return t;
}

inline engine2d::CCSprite* whiteSprite(int w, int h) {
  static const unsigned char white[3] = {255, 255, 255};
  return engine2d::CCSprite::createWithTexture(halvesTexture(w, h, white, white));
}

class MiscGLTest : public testkit::Director2DGLFixture {};

}  // namespace misc_test
