#pragma once
// The colour and opacity cascade shared by the nodes that have their own
// colour and opacity (CCNodeRGBA, CCLayerRGBA): what a parent passes down, how
// an own value is scaled by it, and passing a displayed value on to children.

#include "ccTypes.h"
#include "platform/CCPlatformMacros.h"

NS_CC_BEGIN

class CCArray;
class CCNode;

/// The opacity `parent` passes down: its displayed opacity when it has one and
/// cascades it, else 255.
GLubyte ccCascadedOpacityFrom(CCNode* parent);
/// The colour `parent` passes down: its displayed colour when it has one and
/// cascades it, else white.
ccColor3B ccCascadedColorFrom(CCNode* parent);

/// `own` scaled by the parent's opacity (255 keeps it).
GLubyte ccScaleOpacity(GLubyte own, GLubyte parentOpacity);
/// `own` scaled channel by channel by the parent's colour (white keeps it).
ccColor3B ccScaleColor(const ccColor3B& own, const ccColor3B& parentColor);

/// Hands `opacity` to every child in `children` that has one (null: none).
void ccPassOpacityToChildren(CCArray* children, GLubyte opacity);
/// Hands `color` to every child in `children` that has one (null: none).
void ccPassColorToChildren(CCArray* children, const ccColor3B& color);

NS_CC_END
