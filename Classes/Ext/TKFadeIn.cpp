/*
 * Reverses a tree-wide fade-in into a tree-wide fade-out of equal duration.
 */
#include "Ext/TKFadeIn.h"

#include "Ext/TKFadeOut.h"

namespace TillKeep {

engine2d::CCActionInterval* TKFadeIn::reverse() { return TKFadeOut::create(m_fDuration); }

}  // namespace TillKeep
