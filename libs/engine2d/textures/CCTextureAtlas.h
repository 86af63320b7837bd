#pragma once
// An array of textured quads that all sample one texture, drawn with one
// indexed draw call. Quads live in client memory; the vertex buffer is
// refilled lazily, by one orphan-and-map copy at the next draw after a change.
// Indices are 16-bit and static: six per quad slot (two triangles,
// tl-bl-tr and br-tr-bl), so an atlas holds at most kCCTextureAtlasMaxQuads
// quads.

#include <GLES2/gl2.h>

#include "ccTypes.h"
#include "cocoa/CCObject.h"
#include "platform/CCPlatformMacros.h"

NS_CC_BEGIN

class CCTexture2D;

/// The most quads 16-bit indices can address (4 vertices each).
enum : unsigned int { kCCTextureAtlasMaxQuads = 16384 };

/// Writes the two triangles of each of `quads` quads into `indices` (6
/// indices a quad: 0 1 2 and 3 2 1 of its four vertices, 4 vertices a quad).
void ccFillQuadIndices(GLushort* indices, unsigned int quads);

class CCTextureAtlas : public CCObject {
 public:
  CCTextureAtlas();
  ~CCTextureAtlas() override;

  /// An autoreleased atlas with room for `capacity` quads; null when the
  /// storage cannot be had or the capacity is above kCCTextureAtlasMaxQuads.
  static CCTextureAtlas* createWithTexture(CCTexture2D* texture, unsigned int capacity);
  /// Retains the texture (may be null, but such an atlas must not be drawn).
  bool initWithTexture(CCTexture2D* texture, unsigned int capacity);

  virtual unsigned int getTotalQuads();
  virtual unsigned int getCapacity();
  virtual CCTexture2D* getTexture();
  /// Retains the new texture and releases the old one.
  virtual void setTexture(CCTexture2D* texture);
  /// The quad array, for writing in place: marks the atlas dirty.
  virtual ccV3F_C4B_T2F_Quad* getQuads();
  /// Replaces the array pointer only; the atlas frees the array it holds
  /// when destroyed.
  virtual void setQuads(ccV3F_C4B_T2F_Quad* quads);

  /// Copies the quad into slot `index`; the quads in use grow to cover it.
  void updateQuad(ccV3F_C4B_T2F_Quad* quad, unsigned int index);
  /// Inserts at `index` (at most the quads in use), moving later quads up.
  /// Refused (logged) when the atlas is full.
  void insertQuad(ccV3F_C4B_T2F_Quad* quad, unsigned int index);
  /// Removes the quad at `index`, moving later quads down.
  void removeQuadAtIndex(unsigned int index);
  /// No quad is in use any more (the vertex buffer is left as it is).
  void removeAllQuads();
  /// Counts `amount` more quads in use (after writing them through
  /// getQuads()).
  void increaseTotalQuadsWith(unsigned int amount);

  /// Reallocates the storage for `newCapacity` quads (the quads in use are
  /// clipped to it). Refused with a log line and false, changing nothing,
  /// above kCCTextureAtlasMaxQuads; when memory runs out all storage is
  /// freed, the capacity becomes 0 and the result is false. Virtual so that a
  /// test can stand in an atlas that runs out of memory.
  virtual bool resizeCapacity(unsigned int newCapacity);

  /// Draws every quad in use.
  void drawQuads();
  /// Draws `n` quads starting at slot `start` with the texture bound; the
  /// caller has set the program, its uniforms and the blend function.
  void drawNumberOfQuads(unsigned int n, unsigned int start);

 protected:
  void setupIndices();
  void setupVBOandVAO();
  /// Re-specifies both buffers from client memory (after a resize).
  void mapBuffers();

  GLushort* m_pIndices;
  GLuint m_uVAO;
  GLuint m_pBuffersVBO[2];
  bool m_bDirty;
  unsigned int m_uTotalQuads;
  unsigned int m_uCapacity;
  CCTexture2D* m_pTexture;
  ccV3F_C4B_T2F_Quad* m_pQuads;
  // Quads the vertex buffer holds since the last upload.
  unsigned int m_uUploadedQuads;
  // The GL context generation the buffers and the vertex array object
  // belong to: an atlas kept past the end of its context makes them anew.
  unsigned int m_uGLGeneration;

 private:
  CCTextureAtlas(const CCTextureAtlas&);
  CCTextureAtlas& operator=(const CCTextureAtlas&);
};

NS_CC_END
