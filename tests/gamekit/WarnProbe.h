#pragma once
// The resource-shortage warning in tests: the missing items of every show,
// item id text -> amount text, in call order.
//
//   gamekit::resetWarnLayer();   // starts listening, forgets earlier shows
//   ... code that may warn ...
//   gamekit::warnShows()[0].at("100010") == "1";

#include <map>
#include <string>
#include <vector>

#include "View/Dlg/Warn/TKWarnLayer.h"

namespace gamekit {
const std::vector<std::map<std::string, std::string>>& warnShows();
/// Forgets the shows so far (and closes no dialog: that is the popup kit's).
void resetWarnLayer();
}  // namespace gamekit
