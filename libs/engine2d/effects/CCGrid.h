#pragma once
// Drawing a node deformed: the node is drawn into a texture the size of the
// window, and the texture is drawn through a mesh of tiles.

#include <GLES2/gl2.h>

#include "CCDirector.h"
#include "ccTypes.h"
#include "cocoa/CCGeometry.h"
#include "cocoa/CCObject.h"
#include "platform/CCPlatformMacros.h"

NS_CC_BEGIN

class CCGrabber;
class CCGLProgram;
class CCNode;
class CCTexture2D;

/// The base of the grids. While active on a node, the node's visit calls
/// beforeDraw() (grab into the texture, pixel-exact projection) and
/// afterDraw(node) (restore, then blit the texture through the mesh).
class CCGridBase : public CCObject {
 public:
  CCGridBase();
  ~CCGridBase() override;

  /// Makes a grab texture covering the window (power-of-two sides); false
  /// when its pixels cannot be allocated or the frame buffer is unusable.
  bool initWithSize(const CCSize& gridSize);
  bool initWithSize(const CCSize& gridSize, CCTexture2D* pTexture, bool bFlipped);

  bool isActive() { return m_bActive; }
  /// Turning the grid off puts the director's projection back.
  void setActive(bool bActive);

  int getReuseGrid() { return m_nReuseGrid; }
  void setReuseGrid(int nReuseGrid) { m_nReuseGrid = nReuseGrid; }
  const CCSize& getGridSize() { return m_sGridSize; }
  void setGridSize(const CCSize& gridSize) { m_sGridSize = gridSize; }
  const CCPoint& getStep() { return m_obStep; }
  void setStep(const CCPoint& step) { m_obStep = step; }
  bool isTextureFlipped() { return m_bIsTextureFlipped; }
  void setTextureFlipped(bool bFlipped);
  CCTexture2D* getTexture() { return m_pTexture; }

  void beforeDraw();
  void afterDraw(CCNode* pTarget);
  virtual void blit();
  virtual void reuse();
  virtual void calculateVertexPoints();

  /// Viewport and orthographic projection of the window in pixels.
  void set2DProjection();

 protected:
  bool m_bActive;
  int m_nReuseGrid;
  CCSize m_sGridSize;
  CCTexture2D* m_pTexture;
  CCPoint m_obStep;
  CCGrabber* m_pGrabber;
  bool m_bIsTextureFlipped;
  CCGLProgram* m_pShaderProgram;
  ccDirectorProjection m_directorProjection;
};

/// A mesh of independent rectangular tiles, stored column by column: tile
/// (x, y) is number x * rows + y, corners bottom-left, bottom-right,
/// top-left, top-right.
class CCTiledGrid3D : public CCGridBase {
 public:
  CCTiledGrid3D();
  ~CCTiledGrid3D() override;

  static CCTiledGrid3D* create(const CCSize& gridSize);
  static CCTiledGrid3D* create(const CCSize& gridSize, CCTexture2D* pTexture, bool bFlipped);

  /// The drawn corners of tile (column, row).
  ccQuad3 tile(const CCPoint& pos);
  /// The undeformed corners of tile (column, row).
  ccQuad3 originalTile(const CCPoint& pos);
  void setTile(const CCPoint& pos, const ccQuad3& coords);

  void blit() override;
  void reuse() override;
  void calculateVertexPoints() override;

 protected:
  GLvoid* m_pTexCoordinates;
  GLvoid* m_pVertices;
  GLvoid* m_pOriginalVertices;
  GLushort* m_pIndices;

 private:
  /// Offset of a tile's 12 floats in the vertex buffers, or -1 for a tile
  /// the buffers do not hold (outside the grid, or no buffers).
  int tileOffsetInBuffers(const CCPoint& pos) const;
  void freeBuffers();
};

NS_CC_END
