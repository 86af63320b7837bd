#pragma once
// Writes every column of a configuration row as the game loaded it, both
// forms of each list included, one column a line, in the row's own order.

#include <ostream>

#include "Util/Conf/TKDBBaseDefault.h"

namespace cfgdump {

void printRow(std::ostream& out, TillKeep::TKDBBaseDefault* row);

}  // namespace cfgdump
