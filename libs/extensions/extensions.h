#pragma once
// The engine extensions' public interface in one header (namespace
// engine2d::extension). Each area keeps its own block; add a header to the
// block of its area.

#include "engine2d.h"

// --- network: HTTP client ---
#include "network/HttpClient.h"
#include "network/HttpRequest.h"
#include "network/HttpResponse.h"

// --- layout reader: reader, node loaders, timelines ---

// --- GUI: controls, nine-slice sprite ---
#include "GUI/CCControlExtension/CCControl.h"
#include "GUI/CCControlExtension/CCControlButton.h"
#include "GUI/CCControlExtension/CCControlUtils.h"
#include "GUI/CCControlExtension/CCInvocation.h"
#include "GUI/CCControlExtension/CCScale9Sprite.h"

// --- GUI: scroll view, table view ---
#include "GUI/CCScrollView/CCScrollView.h"
#include "GUI/CCScrollView/CCSorting.h"
#include "GUI/CCScrollView/CCTableView.h"
#include "GUI/CCScrollView/CCTableViewCell.h"

// --- GUI: edit box ---
#include "GUI/CCEditBox/CCEditBox.h"
#include "GUI/CCEditBox/CCEditBoxImpl.h"
