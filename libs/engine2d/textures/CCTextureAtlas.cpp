/*
 * Keeps a capacity-sized CPU array of textured quads, four vertices each, with a matching array of
 * six indices per quad. Both arrays are mirrored into a GL vertex buffer and index buffer, bound
 * together in a vertex array object when the driver offers one. updateQuad, insertQuad and
 * removeQuadAtIndex edit the CPU array and set the dirty flag, and drawNumberOfQuads then
 * re-uploads quads from slot 0 up to the last one drawn before issuing the draw. The context
 * generation recorded with the GL objects is checked on draw, remap and destruction, so objects of
 * an ended context are made again rather than used or deleted by name.
 */
#include "textures/CCTextureAtlas.h"

#include <GLES2/gl2ext.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "CCDirector.h"
#include "platform/CCCommon.h"
#include "shaders/ccGLFunctionTable.h"
#include "shaders/ccGLStateCache.h"
#include "textures/CCTexture2D.h"

NS_CC_BEGIN

namespace {

constexpr size_t kQuadBytes = sizeof(ccV3F_C4B_T2F_Quad);
// Six 16-bit indices (two triangles) per quad come to 12 bytes.
constexpr size_t kIndexBytesPerQuad = 6 * sizeof(GLushort);
// The vertex stride is 24 bytes: three position floats (12), four colour bytes (4) and two texture
// floats (8).
static_assert(kQuadBytes == 96, "a quad is four 24-byte vertices");

// Points the three vertex attributes into the bound array buffer.
void setVertexAttribPointers() { ccGLVertexAttribPointersV3F_C4B_T2F(nullptr); }

}  // namespace

CCTextureAtlas::CCTextureAtlas()
    : m_pIndices(nullptr),
      m_uVAO(0),
      m_pBuffersVBO{0, 0},
      m_bDirty(false),
      m_uTotalQuads(0),
      m_uCapacity(0),
      m_pTexture(nullptr),
      m_pQuads(nullptr),
      m_uUploadedQuads(0),
      m_uGLGeneration(0) {}

CCTextureAtlas::~CCTextureAtlas() {
  free(m_pQuads);
  free(m_pIndices);
  // The GL objects of an ended context went with it: their names are not
  // ours now.
  if (m_uGLGeneration != ccGLContextGeneration()) {
    m_pBuffersVBO[0] = m_pBuffersVBO[1] = 0;
    m_uVAO = 0;
  }
  if (m_pBuffersVBO[0] != 0 || m_pBuffersVBO[1] != 0) {
    glDeleteBuffers(2, m_pBuffersVBO);
  }
  // Vertex array objects come from an extension, so they are deleted only when its function was
  // resolved. The cache is then pointed at 0 so it does not keep a deleted name bound.
  if (m_uVAO != 0 && ccGLFunctions().deleteVertexArraysOES != nullptr) {
    ccGLFunctions().deleteVertexArraysOES(1, &m_uVAO);
    ccGLBindVAO(0);
  }
  CC_SAFE_RELEASE(m_pTexture);
}

CCTextureAtlas* CCTextureAtlas::createWithTexture(CCTexture2D* texture, unsigned int capacity) {
  CCTextureAtlas* atlas = new CCTextureAtlas();
  if (atlas->initWithTexture(texture, capacity)) {
    atlas->autorelease();
    return atlas;
  }
  // The atlas is deleted outright rather than released, since it was never autoreleased.
  delete atlas;
  return nullptr;
}

bool CCTextureAtlas::initWithTexture(CCTexture2D* texture, unsigned int capacity) {
  if (capacity > kCCTextureAtlasMaxQuads) {
    CCLog("CCTextureAtlas: a capacity of %u quads is above the limit of %u", capacity,
          static_cast<unsigned int>(kCCTextureAtlasMaxQuads));
    return false;
  }
  m_uTotalQuads = 0;
  m_uCapacity = capacity;
  if (texture != m_pTexture) {
    CC_SAFE_RETAIN(texture);
    CC_SAFE_RELEASE(m_pTexture);
    m_pTexture = texture;
  }

  free(m_pQuads);
  free(m_pIndices);
  m_pQuads = static_cast<ccV3F_C4B_T2F_Quad*>(malloc(capacity * kQuadBytes));
  m_pIndices = static_cast<GLushort*>(malloc(capacity * kIndexBytesPerQuad));
  // With a capacity of 0, malloc may return null without failing, so null counts as failure only
  // for a nonzero capacity.
  if (capacity != 0 && (m_pQuads == nullptr || m_pIndices == nullptr)) {
    free(m_pQuads);
    free(m_pIndices);
    m_pQuads = nullptr;
    m_pIndices = nullptr;
    m_uCapacity = 0;
    // A failed init leaves the atlas empty and drops its texture too.
    CC_SAFE_RELEASE_NULL(m_pTexture);
    return false;
  }
  if (capacity != 0) {
    memset(m_pQuads, 0, capacity * kQuadBytes);
    memset(m_pIndices, 0, capacity * kIndexBytesPerQuad);
  }

  // Indices are filled first, since setupVBOandVAO uploads the index array as it stands.
  setupIndices();
  setupVBOandVAO();
  m_bDirty = true;
  return true;
}

unsigned int CCTextureAtlas::getTotalQuads() { return m_uTotalQuads; }

unsigned int CCTextureAtlas::getCapacity() { return m_uCapacity; }

CCTexture2D* CCTextureAtlas::getTexture() { return m_pTexture; }

void CCTextureAtlas::setTexture(CCTexture2D* texture) {
  CC_SAFE_RETAIN(texture);
  CC_SAFE_RELEASE(m_pTexture);
  m_pTexture = texture;
}

ccV3F_C4B_T2F_Quad* CCTextureAtlas::getQuads() {
  // The caller may change quads through the pointer.
  m_bDirty = true;
  return m_pQuads;
}

void CCTextureAtlas::setQuads(ccV3F_C4B_T2F_Quad* quads) { m_pQuads = quads; }

void ccFillQuadIndices(GLushort* indices, unsigned int quads) {
  for (unsigned int i = 0; i < quads; ++i) {
    // Quad i owns vertices 4i to 4i+3 and draws the triangles (4i, 4i+1, 4i+2) and (4i+3, 4i+2,
    // 4i+1); quad 2 gives 8, 9, 10, 11, 10, 9.
    const GLushort base = static_cast<GLushort>(i * 4);
    GLushort* idx = indices + i * 6;
    idx[0] = base;
    idx[1] = static_cast<GLushort>(base + 1);
    idx[2] = static_cast<GLushort>(base + 2);
    idx[3] = static_cast<GLushort>(base + 3);
    idx[4] = static_cast<GLushort>(base + 2);
    idx[5] = static_cast<GLushort>(base + 1);
  }
}

void CCTextureAtlas::setupIndices() { ccFillQuadIndices(m_pIndices, m_uCapacity); }

void CCTextureAtlas::setupVBOandVAO() {
  // Vertex array objects only when the driver's extension string has them.
  ccGLResolveExtensions();
  const ccGLFunctionTable& gl = ccGLFunctions();
  // A second initialisation replaces the GL objects of the first (those of
  // an ended context are gone already).
  if (m_uGLGeneration != ccGLContextGeneration()) {
    m_pBuffersVBO[0] = m_pBuffersVBO[1] = 0;
    m_uVAO = 0;
  }
  m_uGLGeneration = ccGLContextGeneration();
  if (m_pBuffersVBO[0] != 0 || m_pBuffersVBO[1] != 0) {
    glDeleteBuffers(2, m_pBuffersVBO);
    m_pBuffersVBO[0] = m_pBuffersVBO[1] = 0;
  }
  if (m_uVAO != 0 && gl.deleteVertexArraysOES != nullptr) {
    gl.deleteVertexArraysOES(1, &m_uVAO);
    m_uVAO = 0;
    ccGLBindVAO(0);
  }
  if (gl.genVertexArraysOES != nullptr) {
    gl.genVertexArraysOES(1, &m_uVAO);
    // The VAO is bound before any buffer work, so the attribute setup and element buffer binding
    // below are recorded in it.
    ccGLBindVAO(m_uVAO);
  }

  glGenBuffers(2, m_pBuffersVBO);
  glBindBuffer(GL_ARRAY_BUFFER, m_pBuffersVBO[0]);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_uCapacity * kQuadBytes), m_pQuads,
               GL_DYNAMIC_DRAW);
  // The whole capacity has just been uploaded, so every slot counts as uploaded.
  m_uUploadedQuads = m_uCapacity;

  if (m_uVAO != 0) {
    glEnableVertexAttribArray(kCCVertexAttrib_Position);
    glEnableVertexAttribArray(kCCVertexAttrib_Color);
    glEnableVertexAttribArray(kCCVertexAttrib_TexCoords);
    setVertexAttribPointers();
  }

  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_pBuffersVBO[1]);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_uCapacity * kIndexBytesPerQuad),
               m_pIndices, GL_STATIC_DRAW);

  // The VAO is unbound before the element buffer, because the element buffer binding belongs to
  // the bound VAO and clearing it first would leave the VAO with none.
  if (m_uVAO != 0) {
    ccGLBindVAO(0);
  }
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void CCTextureAtlas::mapBuffers() {
  // After a context change a full setup is needed, and that setup uploads both arrays itself.
  if (m_uGLGeneration != ccGLContextGeneration()) {
    setupVBOandVAO();
    return;
  }
  // Unbinding any VAO first keeps the element buffer binding below from replacing the one recorded
  // in a VAO.
  ccGLBindVAO(0);
  glBindBuffer(GL_ARRAY_BUFFER, m_pBuffersVBO[0]);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_uCapacity * kQuadBytes), m_pQuads,
               GL_DYNAMIC_DRAW);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  m_uUploadedQuads = m_uCapacity;

  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_pBuffersVBO[1]);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_uCapacity * kIndexBytesPerQuad),
               m_pIndices, GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

void CCTextureAtlas::updateQuad(ccV3F_C4B_T2F_Quad* quad, unsigned int index) {
  CCAssert(index < m_uCapacity, "updateQuad: index out of range");
  if (index >= m_uCapacity || quad == nullptr) {
    return;
  }
  // Writing past the current count extends it: with 3 quads in use, index 5 makes the count 6, and
  // slots 3 and 4 keep whatever they held.
  if (index + 1 > m_uTotalQuads) {
    m_uTotalQuads = index + 1;
  }
  m_pQuads[index] = *quad;
  m_bDirty = true;
}

void CCTextureAtlas::insertQuad(ccV3F_C4B_T2F_Quad* quad, unsigned int index) {
  // Insertion needs a free slot and an index no greater than the count; an index equal to the
  // count appends.
  if (m_uTotalQuads >= m_uCapacity || index > m_uTotalQuads || quad == nullptr) {
    CCLog("CCTextureAtlas: cannot insert a quad at %u (%u of %u in use)", index, m_uTotalQuads,
          m_uCapacity);
    return;
  }
  const unsigned int oldTotal = m_uTotalQuads;
  ++m_uTotalQuads;
  if (index < oldTotal) {
    // Example: with 4 quads in use, inserting at 1 moves quads 1 to 3 into slots 2 to 4.
    memmove(m_pQuads + index + 1, m_pQuads + index, (oldTotal - index) * kQuadBytes);
  }
  m_pQuads[index] = *quad;
  m_bDirty = true;
}

void CCTextureAtlas::removeQuadAtIndex(unsigned int index) {
  CCAssert(index < m_uTotalQuads, "removeQuadAtIndex: index out of range");
  if (index >= m_uTotalQuads) {
    return;
  }
  // Example: with 5 quads in use, removing index 1 moves the 3 quads after it down one slot.
  const unsigned int remaining = m_uTotalQuads - index - 1;
  if (remaining > 0) {
    memmove(m_pQuads + index, m_pQuads + index + 1, remaining * kQuadBytes);
  }
  --m_uTotalQuads;
  m_bDirty = true;
}

void CCTextureAtlas::removeAllQuads() { m_uTotalQuads = 0; }

void CCTextureAtlas::increaseTotalQuadsWith(unsigned int amount) {
  m_uTotalQuads += amount;
  if (m_uTotalQuads > m_uCapacity) {
    CCLog("CCTextureAtlas: %u quads in use exceed the capacity of %u; clipped", m_uTotalQuads,
          m_uCapacity);
    m_uTotalQuads = m_uCapacity;
  }
}

bool CCTextureAtlas::resizeCapacity(unsigned int newCapacity) {
  if (newCapacity == m_uCapacity) {
    return true;
  }
  if (newCapacity > kCCTextureAtlasMaxQuads) {
    CCLog("CCTextureAtlas: a capacity of %u quads is above the limit of %u", newCapacity,
          static_cast<unsigned int>(kCCTextureAtlasMaxQuads));
    return false;
  }
  const unsigned int oldCapacity = m_uCapacity;
  // Quads beyond the new capacity are dropped.
  if (m_uTotalQuads > newCapacity) {
    m_uTotalQuads = newCapacity;
  }
  m_uCapacity = newCapacity;

  // realloc(p, 0) may free p and hand back null; an empty atlas keeps
  // one-byte blocks instead so that null always means "out of memory".
  const size_t quadBytes = newCapacity == 0 ? 1 : newCapacity * kQuadBytes;
  const size_t indexBytes = newCapacity == 0 ? 1 : newCapacity * kIndexBytesPerQuad;

  ccV3F_C4B_T2F_Quad* tmpQuads =
      static_cast<ccV3F_C4B_T2F_Quad*>(realloc(m_pQuads, quadBytes));  // keeps m_pQuads on failure
  if (tmpQuads != nullptr) {
    m_pQuads = tmpQuads;
    // New slots are zeroed: growing from 10 to 16 zeroes quads 10 to 15 and, below, indices from
    // 60 on (12 bytes per quad).
    if (newCapacity > oldCapacity) {
      memset(m_pQuads + oldCapacity, 0, (newCapacity - oldCapacity) * kQuadBytes);
    }
  }
  GLushort* tmpIndices = static_cast<GLushort*>(realloc(m_pIndices, indexBytes));
  if (tmpIndices != nullptr) {
    m_pIndices = tmpIndices;
    if (newCapacity > oldCapacity) {
      memset(m_pIndices + oldCapacity * 6, 0, (newCapacity - oldCapacity) * kIndexBytesPerQuad);
    }
  }

  if (tmpQuads == nullptr || tmpIndices == nullptr) {
    // Each block is freed once: a failed realloc left the old block in place.
    free(m_pQuads);
    free(m_pIndices);
    m_pQuads = nullptr;
    m_pIndices = nullptr;
    m_uCapacity = 0;
    m_uTotalQuads = 0;
    CCLog("CCTextureAtlas: out of memory growing to %u quads", newCapacity);
    return false;
  }

  // Indices are rewritten for the new capacity before mapBuffers uploads both arrays at their new
  // size.
  setupIndices();
  mapBuffers();
  m_bDirty = true;
  return true;
}

void CCTextureAtlas::drawQuads() { drawNumberOfQuads(m_uTotalQuads, 0); }

void CCTextureAtlas::drawNumberOfQuads(unsigned int n, unsigned int start) {
  if (n == 0) {
    return;
  }
  if (m_pTexture == nullptr) {
    CCLog("CCTextureAtlas: cannot draw without a texture");
    return;
  }
  // The test is written as n > capacity - start so that start + n cannot wrap: with capacity 10,
  // start 8 and n 3 is refused because 3 > 2.
  if (start > m_uCapacity || n > m_uCapacity - start) {
    CCLog("CCTextureAtlas: cannot draw quads %u to %u of %u", start, start + n, m_uCapacity);
    return;
  }
  // The atlas's texture is bound before the buffers are checked, so the draw samples it.
  ccGLBindTexture2D(m_pTexture->getName());
  // Kept past the end of the context it was made in: its buffers and vertex
  // array object are made again in this one (with every quad).
  if (m_uGLGeneration != ccGLContextGeneration()) setupVBOandVAO();

  // The upload covers every quad the draw reads, from slot 0.
  const unsigned int needed = start + n;
  // An upload happens when quads changed or when the draw reaches past what was last uploaded.
  // Since orphaning sizes the storage to only the needed quads, a later draw further up uploads
  // again.
  if (m_bDirty || needed > m_uUploadedQuads) {
    const ccGLFunctionTable& gl = ccGLFunctions();
    const GLsizeiptr bytes = static_cast<GLsizeiptr>(needed * kQuadBytes);
    glBindBuffer(GL_ARRAY_BUFFER, m_pBuffersVBO[0]);
    // The old storage is orphaned, so the copy never waits on a draw still
    // reading it.
    glBufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_DYNAMIC_DRAW);
    // Mapping is used when the extension resolved; when it is missing or mapping returns null, the
    // data goes through glBufferSubData instead.
    void* mapped =
        gl.mapBufferOES != nullptr ? gl.mapBufferOES(GL_ARRAY_BUFFER, GL_WRITE_ONLY_OES) : nullptr;
    if (mapped != nullptr) {
      memcpy(mapped, m_pQuads, static_cast<size_t>(bytes));
      gl.unmapBufferOES(GL_ARRAY_BUFFER);
    } else {
      glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, m_pQuads);
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    m_uUploadedQuads = needed;
    m_bDirty = false;
  }

  if (m_uVAO != 0) {
    // The VAO already holds the attribute pointers and the element buffer.
    ccGLBindVAO(m_uVAO);
  } else {
    // Without vertex array objects the bindings are made for every draw.
    ccGLEnableVertexAttribs(kCCVertexAttribFlag_PosColorTex);
    glBindBuffer(GL_ARRAY_BUFFER, m_pBuffersVBO[0]);
    setVertexAttribPointers();
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_pBuffersVBO[1]);
  }
  // The index offset is in bytes: start 2 begins at byte 24, which is index 12 and vertex 8.
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(n * 6), GL_UNSIGNED_SHORT,
                 reinterpret_cast<const GLvoid*>(start * kIndexBytesPerQuad));
  if (m_uVAO == 0) {
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
  }
  // One draw call is counted per call to this method, whatever n is.
  ++g_uNumberOfDraws;
}

NS_CC_END
