/*
 * Renders a node into an off-screen texture and redraws that texture as a mesh of tiles that
 * actions can move. CCGridBase owns the texture and a CCGrabber. beforeDraw saves the director's
 * projection, switches to a pixel-space 2D projection and redirects drawing into the texture;
 * afterDraw restores both, binds the texture and calls blit. CCTiledGrid3D keeps four malloc'd
 * buffers (current vertices, original vertices, texture coordinates and indices), rebuilt together
 * by calculateVertexPoints. Tile actions read and write one quad at a time through setTile, tile
 * and originalTile, which share the bounds check in tileOffsetInBuffers.
 */
#include "effects/CCGrid.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "CCCamera.h"
#include "base_nodes/CCNode.h"
#include "effects/CCGrabber.h"
#include "kazmath/GL/matrix.h"
#include "platform/CCCommon.h"
#include "shaders/CCGLProgram.h"
#include "shaders/CCShaderCache.h"
#include "shaders/ccGLStateCache.h"
#include "support/ccUtils.h"
#include "textures/CCTexture2D.h"
#include "shaders/ccQuadBatch.h"

NS_CC_BEGIN

// CCGridBase

CCGridBase::CCGridBase()
    : m_bActive(false),
      m_nReuseGrid(0),
      m_sGridSize(CCSizeZero),
      m_pTexture(nullptr),
      m_obStep(CCPointZero),
      m_pGrabber(nullptr),
      m_bIsTextureFlipped(false),
      m_pShaderProgram(nullptr),
      m_directorProjection(kCCDirectorProjectionDefault) {}

// Drops the references that the three-argument initWithSize took on the texture and the grabber.
CCGridBase::~CCGridBase() {
  CC_SAFE_RELEASE(m_pTexture);
  CC_SAFE_RELEASE(m_pGrabber);
}

// Makes a blank grab texture the size of the window in pixels, with each side rounded up to a
// power of two. A 960x640 window gives a 1024x1024 texture holding 4 MiB of zeroed RGBA, while its
// content size stays 960x640.
bool CCGridBase::initWithSize(const CCSize& gridSize) {
  const CCSize s = CCDirector::sharedDirector()->getWinSizeInPixels();
  const unsigned long POTWide = ccNextPOT(static_cast<unsigned int>(s.width));
  const unsigned long POTHigh = ccNextPOT(static_cast<unsigned int>(s.height));

  // calloc zeroes the pixels, so the texture starts transparent black; the buffer is needed only
  // until the texture has taken the data.
  void* data = calloc(POTWide * POTHigh, 4);
  if (data == nullptr) {
    CCLog("grid: not enough memory for a %lux%lu grab texture", POTWide, POTHigh);
    return false;
  }
  CCTexture2D* texture = new CCTexture2D();
  const bool made = texture->initWithData(data, kCCTexture2DPixelFormat_RGBA8888,
                                          static_cast<unsigned int>(POTWide),
                                          static_cast<unsigned int>(POTHigh), s);
  free(data);
  const bool ok = made && initWithSize(gridSize, texture, false);
  // The three-argument init takes its own reference, so dropping the creator's reference here
  // leaves the grid as the only owner once it holds the texture.
  texture->release();
  return ok;
}

// Resets the activity and reuse state and recomputes the tile step; each call replaces the grabber
// with a fresh one.
bool CCGridBase::initWithSize(const CCSize& gridSize, CCTexture2D* pTexture, bool bFlipped) {
  m_bActive = false;
  m_nReuseGrid = 0;
  m_sGridSize = gridSize;
  // Retaining before releasing keeps the texture alive when the one already held is passed in
  // again.
  CC_SAFE_RETAIN(pTexture);
  CC_SAFE_RELEASE(m_pTexture);
  m_pTexture = pTexture;
  m_bIsTextureFlipped = bFlipped;

  const CCSize texSize = m_pTexture->getContentSize();
  // The step is the size of one tile in content units: 960x640 content with a 16x12 grid gives 60
  // by about 53.33.
  m_obStep.x = texSize.width / m_sGridSize.width;
  m_obStep.y = texSize.height / m_sGridSize.height;

  CC_SAFE_RELEASE(m_pGrabber);
  m_pGrabber = new CCGrabber();
  // On an incomplete frame buffer the grid keeps the texture and grabber but builds no vertices
  // and fetches no program.
  if (!m_pGrabber->grab(m_pTexture)) {
    return false;
  }
  m_pShaderProgram = CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTexture);
  calculateVertexPoints();
  return true;
}

void CCGridBase::setActive(bool bActive) {
  m_bActive = bActive;
  // Turning the grid off re-applies the director's current projection, replacing the pixel-space
  // matrices that set2DProjection may have left.
  if (!bActive) {
    CCDirector* director = CCDirector::sharedDirector();
    director->setProjection(director->getProjection());
  }
}

void CCGridBase::setTextureFlipped(bool bFlipped) {
  // Only a real change rebuilds the buffers, because the flip is baked into the texture
  // coordinates.
  if (m_bIsTextureFlipped != bFlipped) {
    m_bIsTextureFlipped = bFlipped;
    calculateVertexPoints();
  }
}

// Maps window pixels to clip space with x' = 2x/width - 1 and y' = 2y/height - 1, so with a width
// of 960, x = 0, 480 and 960 land on -1, 0 and 1. The z axis is negated, and the model-view is
// reset to identity.
void CCGridBase::set2DProjection() {
  const CCSize size = CCDirector::sharedDirector()->getWinSizeInPixels();
  // Pending batched quads are drawn before the viewport and matrices change under them.
  ccQuadBatchFlush();
  glViewport(0, 0, static_cast<GLsizei>(size.width), static_cast<GLsizei>(size.height));
  kmGLMatrixMode(KM_GL_PROJECTION);
  kmGLLoadIdentity();
  kmMat4 ortho;
  memset(&ortho, 0, sizeof(ortho));
  ortho.mat[0] = 2.0f / size.width;
  ortho.mat[5] = 2.0f / size.height;
  ortho.mat[10] = -1.0f;
  ortho.mat[12] = -1.0f;
  ortho.mat[13] = -1.0f;
  ortho.mat[14] = 0.0f;
  ortho.mat[15] = 1.0f;
  kmGLMultMatrix(&ortho);
  kmGLMatrixMode(KM_GL_MODELVIEW);
  kmGLLoadIdentity();
  ccSetProjectionMatrixDirty();
}

// Must be paired with afterDraw, since the saved projection and the grabber's saved binding are
// restored only there.
void CCGridBase::beforeDraw() {
  m_directorProjection = CCDirector::sharedDirector()->getProjection();
  set2DProjection();
  m_pGrabber->beforeRender(m_pTexture);
}

// Restores the frame buffer and the projection. For a target whose camera is dirty, it applies the
// camera about the anchor point by shifting there and back, then draws the grabbed texture through
// blit.
void CCGridBase::afterDraw(CCNode* pTarget) {
  m_pGrabber->afterRender(m_pTexture);
  CCDirector::sharedDirector()->setProjection(m_directorProjection);

  CCCamera* camera = pTarget->getCamera();
  if (camera->isDirty()) {
    const CCPoint& offset = pTarget->getAnchorPointInPoints();
    kmGLTranslatef(offset.x, offset.y, 0);
    camera->locate();
    kmGLTranslatef(-offset.x, -offset.y, 0);
  }
  ccGLBindTexture2D(m_pTexture->getName());
  blit();
}

// These three hooks do nothing here; CCTiledGrid3D overrides each of them.
void CCGridBase::blit() {}

void CCGridBase::reuse() {}

void CCGridBase::calculateVertexPoints() {}

// CCTiledGrid3D

namespace {

// How many of 0, 1, 2, ... are below `size`.
int visitedCount(float size) { return size > 0 ? static_cast<int>(ceilf(size)) : 0; }

}  // namespace

CCTiledGrid3D::CCTiledGrid3D()
    : m_pTexCoordinates(nullptr),
      m_pVertices(nullptr),
      m_pOriginalVertices(nullptr),
      m_pIndices(nullptr) {}

CCTiledGrid3D::~CCTiledGrid3D() { freeBuffers(); }

// Nulls each pointer after freeing it, so blit and tileOffsetInBuffers see no buffers and a second
// call frees nothing twice.
void CCTiledGrid3D::freeBuffers() {
  free(m_pTexCoordinates);
  free(m_pVertices);
  free(m_pOriginalVertices);
  free(m_pIndices);
  m_pTexCoordinates = nullptr;
  m_pVertices = nullptr;
  m_pOriginalVertices = nullptr;
  m_pIndices = nullptr;
}

// Autoreleased on success; a failed init deletes the object directly, so the caller gets null and
// owns nothing.
CCTiledGrid3D* CCTiledGrid3D::create(const CCSize& gridSize) {
  CCTiledGrid3D* pRet = new CCTiledGrid3D();
  if (pRet->initWithSize(gridSize)) {
    pRet->autorelease();
    return pRet;
  }
  delete pRet;
  return nullptr;
}

CCTiledGrid3D* CCTiledGrid3D::create(const CCSize& gridSize, CCTexture2D* pTexture, bool bFlipped) {
  CCTiledGrid3D* pRet = new CCTiledGrid3D();
  if (pRet->initWithSize(gridSize, pTexture, bFlipped)) {
    pRet->autorelease();
    return pRet;
  }
  delete pRet;
  return nullptr;
}

void CCTiledGrid3D::blit() {
  if (m_pVertices == nullptr) {
    return;  // no buffers: nothing to draw
  }
  // Six indices per tile, two triangles of three vertices each.
  const int n = static_cast<int>(m_sGridSize.width * m_sGridSize.height);
  m_pShaderProgram->use();
  m_pShaderProgram->setUniformsForBuiltins();
  ccGLEnableVertexAttribs(kCCVertexAttribFlag_Position | kCCVertexAttribFlag_TexCoords);
  // Positions are three floats per vertex and texture coordinates two, matching the layout that
  // calculateVertexPoints writes.
  glVertexAttribPointer(kCCVertexAttrib_Position, 3, GL_FLOAT, GL_FALSE, 0, m_pVertices);
  glVertexAttribPointer(kCCVertexAttrib_TexCoords, 2, GL_FLOAT, GL_FALSE, 0, m_pTexCoordinates);
  glDrawElements(GL_TRIANGLES, n * 6, GL_UNSIGNED_SHORT, m_pIndices);
  ++g_uNumberOfDraws;
}

void CCTiledGrid3D::calculateVertexPoints() {
  // Texture coordinates are divided by the texture's full pixel size, not its content size,
  // because a power-of-two texture can be larger than what was drawn into it.
  const float width = static_cast<float>(m_pTexture->getPixelsWide());
  const float height = static_cast<float>(m_pTexture->getPixelsHigh());
  const float imageH = m_pTexture->getContentSizeInPixels().height;

  // The loops below compare with the float sizes, so a fractional size such
  // as 4.5 columns visits 5; the buffers hold every tile visited.
  const int numQuads = visitedCount(m_sGridSize.width) * visitedCount(m_sGridSize.height);
  // The four buffers are rebuilt together, holding per tile 4 vertices of 3 floats, 4 texture
  // pairs and 6 indices. A grid of 4.5 by 3 gives 5 * 3 = 15 tiles.
  free(m_pVertices);
  free(m_pOriginalVertices);
  free(m_pTexCoordinates);
  free(m_pIndices);
  const size_t quads = static_cast<size_t>(numQuads);
  // The extra byte keeps each request above zero, so an empty grid does not get a null pointer
  // that would read as a failed allocation.
  m_pVertices = malloc(quads * 12 * sizeof(GLfloat) + 1);
  m_pOriginalVertices = malloc(quads * 12 * sizeof(GLfloat) + 1);
  m_pTexCoordinates = malloc(quads * 8 * sizeof(GLfloat) + 1);
  m_pIndices = static_cast<GLushort*>(malloc(quads * 6 * sizeof(GLushort) + 1));
  if (!m_pVertices || !m_pOriginalVertices || !m_pTexCoordinates || !m_pIndices) {
    CCLog("CCTiledGrid3D: no memory for %d tiles", numQuads);
    // A partial failure frees every buffer, leaving the no-buffers state that blit and the tile
    // accessors skip.
    freeBuffers();
    return;
  }

  GLfloat* vertArray = static_cast<GLfloat*>(m_pVertices);
  GLfloat* texArray = static_cast<GLfloat*>(m_pTexCoordinates);
  GLushort* idxArray = m_pIndices;

  // Columns are the outer loop and rows the inner, so tile (x, y) is quad x * rows + y, the order
  // that tileOffset relies on.
  for (int x = 0; x < m_sGridSize.width; ++x) {
    for (int y = 0; y < m_sGridSize.height; ++y) {
      const float x1 = x * m_obStep.x;
      const float x2 = x1 + m_obStep.x;
      const float y1 = y * m_obStep.y;
      const float y2 = y1 + m_obStep.y;

      *vertArray++ = x1;
      *vertArray++ = y1;
      *vertArray++ = 0;
      *vertArray++ = x2;
      *vertArray++ = y1;
      *vertArray++ = 0;
      *vertArray++ = x1;
      *vertArray++ = y2;
      *vertArray++ = 0;
      *vertArray++ = x2;
      *vertArray++ = y2;
      *vertArray++ = 0;

      // Flipping mirrors within the content height: with 640 content rows in a 1024-pixel texture,
      // y1 = 0 samples at 640 / 1024 = 0.625.
      float newY1 = y1;
      float newY2 = y2;
      if (m_bIsTextureFlipped) {
        newY1 = imageH - y1;
        newY2 = imageH - y2;
      }
      *texArray++ = x1 / width;
      *texArray++ = newY1 / height;
      *texArray++ = x2 / width;
      *texArray++ = newY1 / height;
      *texArray++ = x1 / width;
      *texArray++ = newY2 / height;
      *texArray++ = x2 / width;
      *texArray++ = newY2 / height;
    }
  }

  // Each tile's four vertices run bottom-left, bottom-right, top-left, top-right and form the
  // triangles (0, 1, 2) and (1, 2, 3).
  for (int i = 0; i < numQuads; ++i) {
    idxArray[i * 6 + 0] = static_cast<GLushort>(i * 4 + 0);
    idxArray[i * 6 + 1] = static_cast<GLushort>(i * 4 + 1);
    idxArray[i * 6 + 2] = static_cast<GLushort>(i * 4 + 2);
    idxArray[i * 6 + 3] = static_cast<GLushort>(i * 4 + 1);
    idxArray[i * 6 + 4] = static_cast<GLushort>(i * 4 + 2);
    idxArray[i * 6 + 5] = static_cast<GLushort>(i * 4 + 3);
  }
  // The originals start as a copy of the flat mesh; originalTile reads them and reuse refreshes
  // them.
  memcpy(m_pOriginalVertices, m_pVertices, quads * 12 * sizeof(GLfloat));
}

namespace {

// Float offset of tile (column, row) in a mesh of `rows` rows, computed in
// float and truncated as the layout demands.
inline int tileOffset(const CCSize& gridSize, const CCPoint& pos) {
  // In a grid 3 rows high, tile (2, 1) starts at (3 * 2 + 1) * 12 = 84 floats.
  return static_cast<int>((gridSize.height * pos.x + pos.y) * 4 * 3);
}

}  // namespace

// Gives the float offset of a tile in both vertex buffers, or -1 when there are no buffers, when
// the position lies outside the visited columns and rows, or when its 12 floats would run past the
// end.
int CCTiledGrid3D::tileOffsetInBuffers(const CCPoint& pos) const {
  // A tile action larger than this grid (a second grid action on the same
  // node made the grid) asks for tiles the buffers do not hold.
  const int columns = visitedCount(m_sGridSize.width);
  const int rows = visitedCount(m_sGridSize.height);
  if (m_pVertices == nullptr || !(pos.x >= 0 && pos.x < columns) || !(pos.y >= 0 && pos.y < rows)) {
    return -1;
  }
  const int offset = tileOffset(m_sGridSize, pos);
  const int floats = columns * rows * 12;
  return offset >= 0 && offset + 12 <= floats ? offset : -1;
}

// Out-of-range tiles are ignored; only the current vertices change, and the originals keep their
// shape.
void CCTiledGrid3D::setTile(const CCPoint& pos, const ccQuad3& coords) {
  const int offset = tileOffsetInBuffers(pos);
  if (offset < 0) {
    return;
  }
  GLfloat* vertArray = static_cast<GLfloat*>(m_pVertices);
  memcpy(&vertArray[offset], &coords, sizeof(ccQuad3));
}

// Returns an all-zero quad for a tile that the buffers do not hold.
ccQuad3 CCTiledGrid3D::originalTile(const CCPoint& pos) {
  ccQuad3 ret;
  memset(&ret, 0, sizeof(ret));
  const int offset = tileOffsetInBuffers(pos);
  if (offset >= 0) {
    const GLfloat* vertArray = static_cast<const GLfloat*>(m_pOriginalVertices);
    memcpy(&ret, &vertArray[offset], sizeof(ccQuad3));
  }
  return ret;
}

// Same as originalTile, but read from the current, possibly moved vertices.
ccQuad3 CCTiledGrid3D::tile(const CCPoint& pos) {
  ccQuad3 ret;
  memset(&ret, 0, sizeof(ret));
  const int offset = tileOffsetInBuffers(pos);
  if (offset >= 0) {
    const GLfloat* vertArray = static_cast<const GLfloat*>(m_pVertices);
    memcpy(&ret, &vertArray[offset], sizeof(ccQuad3));
  }
  return ret;
}

void CCTiledGrid3D::reuse() {
  // While reuse passes remain, the current moved mesh becomes the new original, so the next tile
  // action starts from where this one left the tiles; each call uses up one pass.
  if (m_nReuseGrid > 0 && m_pVertices != nullptr) {
    const size_t quads =
        static_cast<size_t>(visitedCount(m_sGridSize.width) * visitedCount(m_sGridSize.height));
    memcpy(m_pOriginalVertices, m_pVertices, quads * 12 * sizeof(GLfloat));
    --m_nReuseGrid;
  }
}

NS_CC_END
