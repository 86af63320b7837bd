#pragma once
// Test double of the jigsaw record: counts creations and fills.

#include "View/Dlg/Jigsaw/mod/TKGameJigsaw.h"

namespace gamekit {
int jigsawCreated();
int jigsawFilled();
}  // namespace gamekit
