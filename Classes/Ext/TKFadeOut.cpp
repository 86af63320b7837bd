/*
 * Reverses a tree-wide fade-out into a tree-wide fade-in of equal duration.
 */
#include "Ext/TKFadeOut.h"

#include "Ext/TKFadeIn.h"

namespace TillKeep {

engine2d::CCActionInterval* TKFadeOut::reverse() { return TKFadeIn::create(m_fDuration); }

}  // namespace TillKeep
