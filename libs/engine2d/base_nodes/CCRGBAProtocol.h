#pragma once
// Colour and opacity of a node, with cascading down the tree.

#include "ccTypes.h"
#include "platform/CCPlatformMacros.h"

NS_CC_BEGIN

/// Implemented by nodes that have a colour and an opacity. Code holding a
/// CCNode* reaches these through a dynamic_cast; other nodes are passed over.
class CCRGBAProtocol {
 public:
  virtual ~CCRGBAProtocol() {}

  virtual void setColor(const ccColor3B& color) = 0;
  /// The node's own colour.
  virtual const ccColor3B& getColor() = 0;
  /// The colour drawn: the own colour times the cascaded parent colour.
  virtual const ccColor3B& getDisplayedColor() = 0;
  /// The opacity drawn: the own opacity times the cascaded parent opacity.
  virtual GLubyte getDisplayedOpacity() = 0;
  /// The node's own opacity.
  virtual GLubyte getOpacity() = 0;
  virtual void setOpacity(GLubyte opacity) = 0;
  virtual void setOpacityModifyRGB(bool bValue) = 0;
  virtual bool isOpacityModifyRGB() = 0;
  virtual bool isCascadeColorEnabled() = 0;
  virtual void setCascadeColorEnabled(bool cascadeColorEnabled) = 0;
  /// Recomputes the displayed colour from `color`, the parent's.
  virtual void updateDisplayedColor(const ccColor3B& color) = 0;
  virtual bool isCascadeOpacityEnabled() = 0;
  virtual void setCascadeOpacityEnabled(bool cascadeOpacityEnabled) = 0;
  /// Recomputes the displayed opacity from `opacity`, the parent's.
  virtual void updateDisplayedOpacity(GLubyte opacity) = 0;
};

class CCTexture2D;

/// Implemented by nodes that blend what they draw with a blend function of
/// their own.
class CCBlendProtocol {
 public:
  virtual ~CCBlendProtocol() {}

  virtual void setBlendFunc(ccBlendFunc blendFunc) = 0;
  virtual ccBlendFunc getBlendFunc() = 0;
};

/// Implemented by nodes that draw one texture (sprites, batch nodes, atlas
/// nodes, particle systems).
class CCTextureProtocol : public CCBlendProtocol {
 public:
  virtual CCTexture2D* getTexture() = 0;
  virtual void setTexture(CCTexture2D* texture) = 0;
};

/// A node that shows a string (the labels).
class CCLabelProtocol {
 public:
  virtual ~CCLabelProtocol() {}

  virtual void setString(const char* label) = 0;
  virtual const char* getString() = 0;
};

NS_CC_END
