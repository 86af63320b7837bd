/*
 * Declares the loader that the reader uses for nodes of the class name "CCParticleSystemQuad",
 * once it is registered in the node loader library, as registerDefaultCCNodeLoaders does.
 * createCCNode makes the node, and each handler below then receives it as pNode, with the parent,
 * the property's name and its value. Each handler overrides the CCNodeLoader handler of one
 * property type, and types not overridden here go to the base's handlers.
 */
#pragma once
// Loader of "CCParticleSystemQuad": emitter mode, rates, values with their variances, colours,
// blending and texture.

#include "CCBReader/CCNodeLoader.h"
#include "platform/CCPlatformMacros.h"

NS_CC_EXT_BEGIN

class CCParticleSystemQuadLoader : public CCNodeLoader {
 public:
  // Gives the loader that registerDefaultCCNodeLoaders registers under "CCParticleSystemQuad".
  static CCParticleSystemQuadLoader* loader();

 protected:
  ::engine2d::CCNode* createCCNode(::engine2d::CCNode* pParent, CCBReader* pCCBReader) override;
  void onHandlePropTypeIntegerLabeled(::engine2d::CCNode* pNode, ::engine2d::CCNode* pParent,
                                      const char* pPropertyName, int pIntegerLabeled,
                                      CCBReader* pCCBReader) override;
  void onHandlePropTypePoint(::engine2d::CCNode* pNode, ::engine2d::CCNode* pParent,
                             const char* pPropertyName, ::engine2d::CCPoint pPoint,
                             CCBReader* pCCBReader) override;
  void onHandlePropTypeFloat(::engine2d::CCNode* pNode, ::engine2d::CCNode* pParent,
                             const char* pPropertyName, float pFloat,
                             CCBReader* pCCBReader) override;
  void onHandlePropTypeInteger(::engine2d::CCNode* pNode, ::engine2d::CCNode* pParent,
                               const char* pPropertyName, int pInteger,
                               CCBReader* pCCBReader) override;
  // Takes its value through a pointer, unlike the plain float handler above; the header pairs such
  // values with their variances.
  void onHandlePropTypeFloatVar(::engine2d::CCNode* pNode, ::engine2d::CCNode* pParent,
                                const char* pPropertyName, float* pFloatVar,
                                CCBReader* pCCBReader) override;
  // The colour counterpart of the float pointer handler: the colour also arrives through a
  // pointer, not by value.
  void onHandlePropTypeColor4FVar(::engine2d::CCNode* pNode, ::engine2d::CCNode* pParent,
                                  const char* pPropertyName, ::engine2d::ccColor4F* pCCColor4FVar,
                                  CCBReader* pCCBReader) override;
  void onHandlePropTypeBlendFunc(::engine2d::CCNode* pNode, ::engine2d::CCNode* pParent,
                                 const char* pPropertyName, ::engine2d::ccBlendFunc pCCBlendFunc,
                                 CCBReader* pCCBReader) override;
  void onHandlePropTypeTexture(::engine2d::CCNode* pNode, ::engine2d::CCNode* pParent,
                               const char* pPropertyName, ::engine2d::CCTexture2D* pCCTexture2D,
                               CCBReader* pCCBReader) override;
};

NS_CC_EXT_END
