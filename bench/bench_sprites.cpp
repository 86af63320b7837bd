// 5,000 moving sprites per frame, on a headless GL context (SDL's offscreen
// driver, Mesa). Every iteration moves every sprite, then draws the frame and
// waits for it with glFinish; the time is the CPU time of the calling thread.
//   BM_SpritesBatched    - the sprites under one CCSpriteBatchNode: the visit
//                          recomputes the 5,000 dirty quads, uploads them and
//                          draws them in one call.
//   BM_SpritesUnbatched  - the same sprites free-standing under a plain node:
//                          one draw call per sprite.
//   BM_HandWrittenFloor  - no engine: the 5,000 quads written straight into
//                          one client array, uploaded by orphan-and-map into
//                          one buffer and drawn by one glDrawElements with a
//                          minimal textured program. The lower bound for the
//                          batched path.
// Each reports draws per frame as a counter.

#include <EGL/egl.h>
#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "BenchSupport.h"
#include "CCDirector.h"
#include "base_nodes/CCNode.h"
#include "cocoa/CCAutoreleasePool.h"
#include "kazmath/GL/matrix.h"
#include "platform/CCImage.h"
#include "platform/linux/CCEGLView.h"
#include "shaders/ccGLStateCache.h"
#include "shaders/ccQuadBatch.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteBatchNode.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureCache.h"

using namespace engine2d;

using bench::xOf;
using bench::yOf;

namespace {

constexpr int kSprites = 5000;
constexpr int kTexSide = 64;
constexpr float kSpriteSide = 16;

CCTexture2D* g_texture = nullptr;

bool setUpOnce() {
  static bool ready = [] {
    if (!bench::openOffscreenDirector()) return false;

    // A 64 x 64 texture of four coloured 16 x 16 cells on its top row.
    std::vector<unsigned char> px(kTexSide * kTexSide * 4, 255);
    for (int y = 0; y < kTexSide; ++y) {
      for (int x = 0; x < kTexSide; ++x) {
        unsigned char* p = &px[(y * kTexSide + x) * 4];
        p[0] = static_cast<unsigned char>(x * 4);
        p[1] = static_cast<unsigned char>(y * 4);
        p[2] = static_cast<unsigned char>((x / 16) * 60);
      }
    }
    CCImage* image = new CCImage();
    image->initWithImageData(px.data(), static_cast<int>(px.size()), CCImage::kFmtRawData, kTexSide,
                             kTexSide, 8);
    g_texture = CCTextureCache::sharedTextureCache()->addUIImage(image, "bench_sprites");
    image->release();
    if (g_texture == nullptr) return false;
    g_texture->retain();
    return true;
  }();
  return ready;
}

CCRect cellOf(int i) {
  return CCRect(static_cast<float>((i % 4) * 16), 0, kSpriteSide, kSpriteSide);
}

// The scene side: a root with either a batch node or the sprites directly.
struct SpriteScene {
  CCNode* root = nullptr;
  std::vector<CCSprite*> sprites;

  explicit SpriteScene(bool batched) {
    root = CCNode::create();
    root->retain();
    CCNode* parent = root;
    if (batched) {
      parent = CCSpriteBatchNode::createWithTexture(g_texture, kSprites);
      root->addChild(parent);
    }
    for (int i = 0; i < kSprites; ++i) {
      CCSprite* s = CCSprite::createWithTexture(g_texture, cellOf(i));
      s->setAnchorPoint(CCPoint(0, 0));
      s->setPosition(CCPoint(xOf(i, 0), yOf(i, 0)));
      parent->addChild(s);
      sprites.push_back(s);
    }
    CCPoolManager::sharedPoolManager()->pop();  // the tree lives on its references
    root->visit();                              // sorted, atlas filled
    glFinish();
  }
  ~SpriteScene() { root->release(); }

  void frame(int f) {
    for (int i = 0; i < kSprites; ++i) {
      sprites[i]->setPosition(CCPoint(xOf(i, f), yOf(i, f)));
    }
    kmGLMatrixMode(KM_GL_MODELVIEW);
    kmGLLoadIdentity();
    root->visit();
    ccQuadBatchFlush();  // what the director's frame end does
    glFinish();
  }
};

void runScene(benchmark::State& state, bool batched) {
  if (!setUpOnce()) {
    state.SkipWithError("no GL context");
    return;
  }
  SpriteScene scene(batched);
  int f = 1;
  const unsigned int drawsBefore = g_uNumberOfDraws;
  for (auto _ : state) {
    scene.frame(f++);
  }
  state.counters["draws/frame"] =
      static_cast<double>(g_uNumberOfDraws - drawsBefore) / static_cast<double>(f - 1);
}

void BM_SpritesBatched(benchmark::State& state) { runScene(state, true); }
void BM_SpritesUnbatched(benchmark::State& state) { runScene(state, false); }

// --- the floor: plain GLES2, no engine on the path ---

const char* kVertexShader =
    "attribute vec4 a_position;\n"
    "attribute vec2 a_texCoord;\n"
    "attribute vec4 a_color;\n"
    "uniform mat4 u_mvp;\n"
    "varying lowp vec4 v_color;\n"
    "varying mediump vec2 v_texCoord;\n"
    "void main() {\n"
    "  gl_Position = u_mvp * a_position;\n"
    "  v_color = a_color;\n"
    "  v_texCoord = a_texCoord;\n"
    "}\n";
const char* kFragmentShader =
    "precision lowp float;\n"
    "varying vec4 v_color;\n"
    "varying vec2 v_texCoord;\n"
    "uniform sampler2D u_texture;\n"
    "void main() { gl_FragColor = v_color * texture2D(u_texture, v_texCoord); }\n";

GLuint compile(GLenum type, const char* src) {
  GLuint s = glCreateShader(type);
  glShaderSource(s, 1, &src, nullptr);
  glCompileShader(s);
  return s;
}

struct Vertex {
  float x, y, z;
  unsigned char r, g, b, a;
  float u, v;
};
struct Quad {
  Vertex tl, bl, tr, br;
};

void BM_HandWrittenFloor(benchmark::State& state) {
  if (!setUpOnce()) {
    state.SkipWithError("no GL context");
    return;
  }
  typedef void*(GL_APIENTRY * MapFn)(GLenum, GLenum);
  typedef GLboolean(GL_APIENTRY * UnmapFn)(GLenum);
  MapFn mapBuffer = reinterpret_cast<MapFn>(eglGetProcAddress("glMapBufferOES"));
  UnmapFn unmapBuffer = reinterpret_cast<UnmapFn>(eglGetProcAddress("glUnmapBufferOES"));

  ccGLBindVAO(0);  // the default vertex array, whatever ran before
  GLuint program = glCreateProgram();
  GLuint vs = compile(GL_VERTEX_SHADER, kVertexShader);
  GLuint fs = compile(GL_FRAGMENT_SHADER, kFragmentShader);
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glBindAttribLocation(program, 0, "a_position");
  glBindAttribLocation(program, 1, "a_color");
  glBindAttribLocation(program, 2, "a_texCoord");
  glLinkProgram(program);
  GLint linked = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &linked);
  if (!linked) {
    state.SkipWithError("the floor's program did not link");
    return;
  }

  std::vector<Quad> quads(kSprites);
  std::vector<GLushort> indices(kSprites * 6);
  for (int i = 0; i < kSprites; ++i) {
    const GLushort b = static_cast<GLushort>(i * 4);
    const GLushort idx[6] = {b,
                             static_cast<GLushort>(b + 1),
                             static_cast<GLushort>(b + 2),
                             static_cast<GLushort>(b + 3),
                             static_cast<GLushort>(b + 2),
                             static_cast<GLushort>(b + 1)};
    std::memcpy(&indices[i * 6], idx, sizeof(idx));
    const float u0 = (i % 4) * 16.0f / kTexSide, u1 = u0 + 16.0f / kTexSide;
    const float v0 = 0, v1 = 16.0f / kTexSide;
    Quad& q = quads[i];
    q.tl = {0, 0, 0, 255, 255, 255, 255, u0, v0};
    q.bl = {0, 0, 0, 255, 255, 255, 255, u0, v1};
    q.tr = {0, 0, 0, 255, 255, 255, 255, u1, v0};
    q.br = {0, 0, 0, 255, 255, 255, 255, u1, v1};
  }
  GLuint buffers[2];
  glGenBuffers(2, buffers);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, indices.size() * sizeof(GLushort), indices.data(),
               GL_STATIC_DRAW);

  // An orthographic 480 x 320 projection, column-major.
  const float mvp[16] = {2.0f / 480,   0, 0,  0,  0, 2.0f / 320, 0, 0, 0, 0,
                         -1.0f / 1024, 0, -1, -1, 0, 1};
  glUseProgram(program);
  glUniformMatrix4fv(glGetUniformLocation(program, "u_mvp"), 1, GL_FALSE, mvp);
  glUniform1i(glGetUniformLocation(program, "u_texture"), 0);
  glBindTexture(GL_TEXTURE_2D, g_texture->getName());
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

  const size_t bytes = quads.size() * sizeof(Quad);
  int f = 1;
  for (auto _ : state) {
    for (int i = 0; i < kSprites; ++i) {
      const float x = xOf(i, f), y = yOf(i, f);
      Quad& q = quads[i];
      q.bl.x = x, q.bl.y = y;
      q.br.x = x + kSpriteSide, q.br.y = y;
      q.tl.x = x, q.tl.y = y + kSpriteSide;
      q.tr.x = x + kSpriteSide, q.tr.y = y + kSpriteSide;
    }
    ++f;
    glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    glBufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_DYNAMIC_DRAW);
    void* dst = mapBuffer ? mapBuffer(GL_ARRAY_BUFFER, GL_WRITE_ONLY_OES) : nullptr;
    if (dst) {
      std::memcpy(dst, quads.data(), bytes);
      unmapBuffer(GL_ARRAY_BUFFER);
    } else {
      glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, quads.data());
    }
    for (GLuint a = 0; a < 3; ++a) glEnableVertexAttribArray(a);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
    glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, r)));
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, u)));
    glDrawElements(GL_TRIANGLES, kSprites * 6, GL_UNSIGNED_SHORT, nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glFinish();
  }
  state.counters["draws/frame"] = 1;

  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
  glDeleteBuffers(2, buffers);
  glDeleteProgram(program);
  glDeleteShader(vs);
  glDeleteShader(fs);
  // The engine's state cache no longer knows what is bound.
  ccGLInvalidateStateCache();
  CCDirector::sharedDirector()->setProjection(kCCDirectorProjection2D);
}

BENCHMARK(BM_HandWrittenFloor)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SpritesBatched)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SpritesUnbatched)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
