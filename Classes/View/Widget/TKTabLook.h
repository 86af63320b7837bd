#pragma once
// The one look of a dialog's tabs: the chosen tab is drawn lit (warm, with a
// shine), the others muted. Every dialog with tabs draws them through here,
// so they all read alike.

#include "engine2d.h"
#include "extensions.h"

namespace TillKeep {

/// The picture of a tab: chosen or not, 96 wide or (`wide`) 120 wide.
const char* tabFrameName(bool selected, bool wide = false);

/// Draws `tab` chosen or not, at the size it has; null does nothing.
void setTabLook(engine2d::extension::CCControlButton* tab, bool selected, bool wide = false);

}  // namespace TillKeep
