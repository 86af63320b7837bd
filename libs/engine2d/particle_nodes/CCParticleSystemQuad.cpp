/*
 * Keeps one vertex quad per pool slot in a CPU array, plus an index array, and mirrors both into
 * two GL buffers: updateQuadWithParticle writes the quad at slot m_uParticleIdx, postStep uploads
 * the quad array, and draw draws the first m_uParticleIdx quads. Setup runs in a fixed order: base
 * pool, allocMemory, initIndices, then setupVBOandVAO, which copies both arrays into the buffers.
 * Texture coordinates are written separately by initTexCoordsWithRect. setTotalParticles grows the
 * arrays and rebuilds the buffers.
 */
#include "particle_nodes/CCParticleSystemQuad.h"

#include <GLES2/gl2.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "CCDirector.h"
#include "platform/CCCommon.h"
#include "shaders/CCGLProgram.h"
#include "shaders/CCShaderCache.h"
#include "shaders/ccGLFunctionTable.h"
#include "shaders/ccGLStateCache.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureAtlas.h"

NS_CC_BEGIN

namespace {

// Vertex array objects when the driver has them; without them the
// attributes are pointed at the buffer on every draw.
bool useVAO() {
  ccGLResolveExtensions();
  return ccGLSupportsVertexArrayObjects();
}

// The pointers are byte offsets into whatever GL_ARRAY_BUFFER is bound, so the quad buffer must be
// bound first. Colours are normalized, so byte 255 reaches the shader as 1.0.
void pointAttributes() {
  const GLsizei stride = sizeof(ccV3F_C4B_T2F);
  glEnableVertexAttribArray(kCCVertexAttrib_Position);
  glVertexAttribPointer(kCCVertexAttrib_Position, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(ccV3F_C4B_T2F, vertices)));
  glEnableVertexAttribArray(kCCVertexAttrib_Color);
  glVertexAttribPointer(kCCVertexAttrib_Color, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                        reinterpret_cast<const void*>(offsetof(ccV3F_C4B_T2F, colors)));
  glEnableVertexAttribArray(kCCVertexAttrib_TexCoords);
  glVertexAttribPointer(kCCVertexAttrib_TexCoords, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(ccV3F_C4B_T2F, texCoords)));
}

inline GLubyte toByte(float v) {
  // Clamps to [0,1], then scales with truncation: 0.5 gives 127, 1.2 gives 255 and -0.1 gives 0.
  v = v < 0 ? 0 : (v > 1 ? 1 : v);
  return static_cast<GLubyte>(v * 255);
}

}  // namespace

CCParticleSystemQuad::CCParticleSystemQuad()
    : m_pQuads(nullptr), m_pIndices(nullptr), m_uVAOname(0), m_pBuffersVBO{0, 0} {}

CCParticleSystemQuad::~CCParticleSystemQuad() {
  // Quad arrays and GL objects are released only when the system has no batch node.
  if (m_pBatchNode == nullptr) {
    free(m_pQuads);
    free(m_pIndices);
    releaseGL();
  }
}

void CCParticleSystemQuad::releaseGL() {
  // Both buffer names are deleted together because setupVBOandVAO creates them together. Zeroing
  // the names makes a second call a no-op.
  if (m_pBuffersVBO[0] != 0 || m_pBuffersVBO[1] != 0) {
    glDeleteBuffers(2, m_pBuffersVBO);
    m_pBuffersVBO[0] = m_pBuffersVBO[1] = 0;
  }
  if (m_uVAOname != 0 && useVAO()) {
    ccGLFunctions().deleteVertexArraysOES(1, &m_uVAOname);
  }
  m_uVAOname = 0;
  ccGLBindVAO(0);
}

CCParticleSystemQuad* CCParticleSystemQuad::create() {
  CCParticleSystemQuad* system = new CCParticleSystemQuad();
  // finishCreate autoreleases the system on success, or deletes it and returns null.
  return finishCreate(system, system->init());
}

CCParticleSystemQuad* CCParticleSystemQuad::create(const char* plistFile) {
  CCParticleSystemQuad* system = new CCParticleSystemQuad();
  return finishCreate(system, system->initWithFile(plistFile));
}

CCParticleSystemQuad* CCParticleSystemQuad::createWithTotalParticles(
    unsigned int numberOfParticles) {
  CCParticleSystemQuad* system = new CCParticleSystemQuad();
  return finishCreate(system, system->initWithTotalParticles(numberOfParticles));
}

bool CCParticleSystemQuad::initWithTotalParticles(unsigned int numberOfParticles) {
  // The limit is checked before the base init, so an oversized request allocates nothing.
  if (numberOfParticles > kCCParticleQuadMaxParticles) {
    CCLog("CCParticleSystemQuad: %u particles exceed the limit of %u", numberOfParticles,
          static_cast<unsigned int>(kCCParticleQuadMaxParticles));
    return false;
  }
  if (!CCParticleSystem::initWithTotalParticles(numberOfParticles)) {
    return false;
  }
  if (!allocMemory()) {
    return false;
  }
  // Indices must be filled before setupVBOandVAO, which copies them into a static buffer.
  initIndices();
  setupVBOandVAO();
  setShaderProgram(
      CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTextureColor));
  return true;
}

bool CCParticleSystemQuad::allocMemory() {
  free(m_pQuads);
  free(m_pIndices);
  m_pQuads = nullptr;
  m_pIndices = nullptr;
  // A zero total leaves both arrays null and still succeeds; later steps skip null quads.
  if (m_uTotalParticles == 0) {
    return true;
  }
  m_pQuads = static_cast<ccV3F_C4B_T2F_Quad*>(calloc(m_uTotalParticles, sizeof(*m_pQuads)));
  // Each quad needs six indices, for two triangles. calloc also zeroes every texture coordinate
  // until a rect is set.
  m_pIndices = static_cast<GLushort*>(calloc(m_uTotalParticles * 6, sizeof(GLushort)));
  // If only one allocation succeeded, both are freed so the arrays stay consistent.
  if (m_pQuads == nullptr || m_pIndices == nullptr) {
    free(m_pQuads);
    free(m_pIndices);
    m_pQuads = nullptr;
    m_pIndices = nullptr;
    return false;
  }
  return true;
}

void CCParticleSystemQuad::initIndices() { ccFillQuadIndices(m_pIndices, m_uTotalParticles); }

void CCParticleSystemQuad::setupVBOandVAO() {
  releaseGL();
  // The VAO is bound before the buffers, so it records the element-buffer binding and the
  // attribute pointers. Without a VAO, draw points the attributes on every call.
  if (useVAO()) {
    ccGLFunctions().genVertexArraysOES(1, &m_uVAOname);
    ccGLBindVAO(m_uVAOname);
  }
  glGenBuffers(2, m_pBuffersVBO);
  glBindBuffer(GL_ARRAY_BUFFER, m_pBuffersVBO[0]);
  // Quads use GL_DYNAMIC_DRAW because postStep rewrites them every step; indices never change, so
  // they are static.
  glBufferData(GL_ARRAY_BUFFER, sizeof(m_pQuads[0]) * m_uTotalParticles, m_pQuads, GL_DYNAMIC_DRAW);
  if (m_uVAOname != 0) {
    pointAttributes();
  }
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_pBuffersVBO[1]);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof(m_pIndices[0]) * m_uTotalParticles * 6, m_pIndices,
               GL_STATIC_DRAW);
  // The VAO is unbound before the element buffer, because unbinding that buffer while the VAO is
  // bound would clear it from the VAO.
  ccGLBindVAO(0);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void CCParticleSystemQuad::initTexCoordsWithRect(const CCRect& rect) {
  // The rect is in points. Multiplying by the content scale gives pixels, and dividing by the
  // texture's pixel size gives 0..1. With scale 2 and a 64x64-pixel texture, rect (0,0,32,32)
  // gives left 0 and right 1.
  const float s = CCDirector::sharedDirector()->getContentScaleFactor();
  float wide = rect.size.width;
  float high = rect.size.height;
  if (m_pTexture != nullptr) {
    wide = static_cast<float>(m_pTexture->getPixelsWide());
    high = static_cast<float>(m_pTexture->getPixelsHigh());
  }
  // Returning here also skips storing the rect, so setTotalParticles has nothing to re-apply.
  if (wide == 0 || high == 0 || m_pQuads == nullptr) {
    return;
  }
  m_tTexCoordsRect = rect;
  m_bHasTexCoordsRect = true;
  const float left = rect.origin.x * s / wide;
  const float right = left + rect.size.width * s / wide;
  const float top = rect.origin.y * s / high;
  const float bottom = top + rect.size.height * s / high;
  // Texture rows run downwards: the rect's first row maps to the upper
  // corners. Every quad of the pool gets them, also those beyond a total
  // that later grows back.
  for (unsigned int i = 0; i < m_uAllocatedParticles; ++i) {
    ccV3F_C4B_T2F_Quad& q = m_pQuads[i];
    q.tl.texCoords = {left, top};
    q.tr.texCoords = {right, top};
    q.bl.texCoords = {left, bottom};
    q.br.texCoords = {right, bottom};
  }
}

void CCParticleSystemQuad::setTextureWithRect(CCTexture2D* texture, const CCRect& rect) {
  // Base setTexture runs only when the GL name changes. The same texture with a new rect just
  // recomputes coordinates.
  if (m_pTexture == nullptr || texture == nullptr || m_pTexture->getName() != texture->getName()) {
    CCParticleSystem::setTexture(texture);
  }
  initTexCoordsWithRect(rect);
}

void CCParticleSystemQuad::setTexture(CCTexture2D* texture) {
  // Clearing the texture leaves the existing texture coordinates in the quads.
  if (texture == nullptr) {
    CCParticleSystem::setTexture(nullptr);
    return;
  }
  const CCSize s = texture->getContentSize();
  // With a texture, the rect covers the texture's whole content size.
  setTextureWithRect(texture, CCRect(0, 0, s.width, s.height));
}

void CCParticleSystemQuad::updateQuadWithParticle(tCCParticle* particle,
                                                  const CCPoint& newPosition) {
  // Slots at or beyond the current total are never written.
  if (m_pQuads == nullptr || m_uParticleIdx >= m_uTotalParticles) {
    return;
  }
  ccV3F_C4B_T2F_Quad* quad = &m_pQuads[m_uParticleIdx];
  ccColor4B color;
  // Premultiplies by alpha: colour (1, 0.5, 0, 0.5) becomes bytes (127, 63, 0, 127).
  if (m_bOpacityModifyRGB) {
    color = {toByte(particle->color.r * particle->color.a),
             toByte(particle->color.g * particle->color.a),
             toByte(particle->color.b * particle->color.a), toByte(particle->color.a)};
  } else {
    color = {toByte(particle->color.r), toByte(particle->color.g), toByte(particle->color.b),
             toByte(particle->color.a)};
  }
  quad->bl.colors = color;
  quad->br.colors = color;
  quad->tl.colors = color;
  quad->tr.colors = color;

  // Corners sit at plus or minus half the size around the new position.
  const float h = particle->size / 2;
  const float x = newPosition.x;
  const float y = newPosition.y;
  if (particle->rotation != 0) {
    // Converts degrees to radians and negates them, so a positive rotation turns clockwise. At 90
    // degrees, cr is 0 and sr is -1, so the lower-right corner (h, -h) lands at (x - h, y - h).
    const float r = -particle->rotation * 0.017453292f;
    const float cr = cosf(r);
    const float sr = sinf(r);
    auto corner = [&](ccVertex3F* v, float ox, float oy) {
      v->x = x + ox * cr - oy * sr;
      v->y = y + ox * sr + oy * cr;
    };
    corner(&quad->bl.vertices, -h, -h);
    corner(&quad->br.vertices, h, -h);
    corner(&quad->tl.vertices, -h, h);
    corner(&quad->tr.vertices, h, h);
  } else {
    quad->bl.vertices.x = x - h;
    quad->bl.vertices.y = y - h;
    quad->br.vertices.x = x + h;
    quad->br.vertices.y = y - h;
    quad->tl.vertices.x = x - h;
    quad->tl.vertices.y = y + h;
    quad->tr.vertices.x = x + h;
    quad->tr.vertices.y = y + h;
  }
}

void CCParticleSystemQuad::postStep() {
  if (m_pBuffersVBO[0] == 0 || m_pQuads == nullptr) {
    return;
  }
  glBindBuffer(GL_ARRAY_BUFFER, m_pBuffersVBO[0]);
  // The whole array is uploaded each step, including slots past m_uParticleIdx. setupVBOandVAO
  // sized the buffer for at least the current total.
  glBufferSubData(GL_ARRAY_BUFFER, 0, sizeof(m_pQuads[0]) * m_uTotalParticles, m_pQuads);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void CCParticleSystemQuad::draw() {
  // Without a texture there is nothing to show (and nothing to bind).
  if (m_pTexture == nullptr || m_pShaderProgram == nullptr || m_uParticleIdx == 0) {
    return;
  }
  // With a VAO, the bound VAO supplies the buffers and pointers. Without one, they are bound and
  // pointed here, then unbound after drawing.
  ccGLEnable(m_eGLServerState);
  m_pShaderProgram->use();
  m_pShaderProgram->setUniformsForBuiltins();
  ccGLBindTexture2D(m_pTexture->getName());
  ccGLBlendFunc(m_tBlendFunc.src, m_tBlendFunc.dst);
  if (m_uVAOname != 0) {
    ccGLBindVAO(m_uVAOname);
  } else {
    ccGLBindVAO(0);
    ccGLEnableVertexAttribs(kCCVertexAttribFlag_PosColorTex);
    glBindBuffer(GL_ARRAY_BUFFER, m_pBuffersVBO[0]);
    pointAttributes();
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_pBuffersVBO[1]);
  }
  // Six indices per written quad, read from the start of the bound element buffer.
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(m_uParticleIdx * 6), GL_UNSIGNED_SHORT,
                 nullptr);
  if (m_uVAOname == 0) {
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
  }
  // Counts one draw call per system drawn.
  ++g_uNumberOfDraws;
}

void CCParticleSystemQuad::setTotalParticles(unsigned int tp) {
  if (tp > kCCParticleQuadMaxParticles) {
    CCLog("CCParticleSystemQuad: %u particles exceed the limit of %u", tp,
          static_cast<unsigned int>(kCCParticleQuadMaxParticles));
    return;
  }
  // Growing reallocs each array and keeps a new pointer only when non-null, so no old block is
  // lost. If any realloc fails, the method returns before the counts change or resetSystem runs.
  if (tp > m_uAllocatedParticles) {
    tCCParticle* particles =
        static_cast<tCCParticle*>(realloc(m_pParticles, tp * sizeof(tCCParticle)));
    if (particles != nullptr) {
      m_pParticles = particles;
    }
    ccV3F_C4B_T2F_Quad* quads =
        static_cast<ccV3F_C4B_T2F_Quad*>(realloc(m_pQuads, tp * sizeof(ccV3F_C4B_T2F_Quad)));
    if (quads != nullptr) {
      m_pQuads = quads;
    }
    GLushort* indices = static_cast<GLushort*>(realloc(m_pIndices, tp * 6 * sizeof(GLushort)));
    if (indices != nullptr) {
      m_pIndices = indices;
    }
    if (particles == nullptr || quads == nullptr || indices == nullptr) {
      CCLog("CCParticleSystemQuad: out of memory growing to %u particles", tp);
      return;
    }
    // The whole pool is cleared, and live particles are dropped. Going from 150 to 200 restarts
    // the system with 200 empty slots.
    for (unsigned int i = 0; i < tp; ++i) {
      m_pParticles[i] = tCCParticle();
    }
    memset(m_pQuads, 0, tp * sizeof(ccV3F_C4B_T2F_Quad));
    memset(m_pIndices, 0, tp * 6 * sizeof(GLushort));
    m_uAllocatedParticles = tp;
    m_uTotalParticles = tp;
    m_uParticleCount = 0;  // the zero fill cleared every particle
    // With a batch node, each particle's atlas index is its own slot.
    if (m_pBatchNode != nullptr) {
      for (unsigned int i = 0; i < tp; ++i) {
        m_pParticles[i].atlasIndex = i;
      }
    }
    initIndices();
    // The zero fill cleared the texture coordinates too.
    if (m_bHasTexCoordsRect) {
      initTexCoordsWithRect(m_tTexCoordsRect);
    }
    // The buffers are rebuilt at the new size from the refilled arrays.
    setupVBOandVAO();
  } else {
    // Shrinking keeps the memory and GL buffers. Going from 150 to 100 with 120 live particles
    // leaves 100.
    m_uTotalParticles = tp;
    if (m_uParticleCount > tp) {
      m_uParticleCount = tp;  // particles beyond the pool are gone
    }
  }
  // Both paths restart emission.
  resetSystem();
}

void CCParticleSystemQuad::setBatchNode(CCParticleBatchNode* batchNode) {
  // No particle batch node exists in this engine: every system draws itself.
  CCParticleSystem::setBatchNode(batchNode);
}

NS_CC_END
