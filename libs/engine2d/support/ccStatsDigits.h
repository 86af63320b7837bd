#pragma once
// The statistics display's digits image: 256 x 32 pixels of white glyphs on
// transparent ground, one 12 x 32 cell each for '.', '/' and '0' to '9' (in
// character order, so '.' is cell 0), drawn with the text renderer.

#include "platform/CCPlatformMacros.h"

NS_CC_BEGIN

class CCImage;

/// Draws the digits image into `image` (straight alpha). False when the
/// text renderer cannot draw.
bool ccInitStatsDigitsImage(CCImage* image);

NS_CC_END
