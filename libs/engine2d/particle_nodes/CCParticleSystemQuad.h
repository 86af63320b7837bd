#pragma once
// Draws a particle system's particles as one textured, coloured quad each,
// from a GPU vertex buffer uploaded once per frame and drawn with one
// indexed call. Indices are 16-bit, so a system holds at most
// kCCParticleQuadMaxParticles particles; larger pools are refused.

#include "particle_nodes/CCParticleSystem.h"

NS_CC_BEGIN

enum : unsigned int { kCCParticleQuadMaxParticles = 16384 };

class CCParticleSystemQuad : public CCParticleSystem {
 public:
  CCParticleSystemQuad();
  ~CCParticleSystemQuad() override;

  static CCParticleSystemQuad* create();
  static CCParticleSystemQuad* create(const char* plistFile);
  static CCParticleSystemQuad* createWithTotalParticles(unsigned int numberOfParticles);

  /// False (with a log line) above kCCParticleQuadMaxParticles.
  bool initWithTotalParticles(unsigned int numberOfParticles) override;
  void setTexture(CCTexture2D* texture) override;
  /// Shows `rect` (points) of the texture on every particle.
  void setTextureWithRect(CCTexture2D* texture, const CCRect& rect);
  void initTexCoordsWithRect(const CCRect& rect);
  void updateQuadWithParticle(tCCParticle* particle, const CCPoint& newPosition) override;
  void postStep() override;
  void draw() override;
  void setBatchNode(CCParticleBatchNode* batchNode) override;
  /// Grows or shrinks the pool and restarts the system; above
  /// kCCParticleQuadMaxParticles nothing changes.
  void setTotalParticles(unsigned int tp) override;

  ccV3F_C4B_T2F_Quad* getQuads() { return m_pQuads; }
  GLushort* getIndices() { return m_pIndices; }

 protected:
  bool allocMemory();
  void initIndices();
  void setupVBOandVAO();
  void releaseGL();

  /// The rectangle the texture coordinates were last made from.
  CCRect m_tTexCoordsRect;
  bool m_bHasTexCoordsRect = false;
  ccV3F_C4B_T2F_Quad* m_pQuads;
  GLushort* m_pIndices;
  GLuint m_uVAOname;
  GLuint m_pBuffersVBO[2];

 private:
  CCParticleSystemQuad(const CCParticleSystemQuad&);
  CCParticleSystemQuad& operator=(const CCParticleSystemQuad&);
};

NS_CC_END
