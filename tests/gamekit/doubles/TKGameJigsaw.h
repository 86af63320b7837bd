#pragma once
// Test double of the jigsaw record: counts creations and fills.

#include <string>

#include "View/Dlg/Jigsaw/mod/TKGameJigsaw.h"

namespace gamekit {
int jigsawCreated();
int jigsawFilled();
/// What the record answers: its first puzzle's animal ("" none) and whether
/// its refresh is due; counts refreshes from here.
void setJigsawRecord(const std::string& firstAnimal, bool refreshDue);
int jigsawRefreshes();
}  // namespace gamekit
