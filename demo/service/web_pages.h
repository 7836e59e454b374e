// web_pages.h  the account pages the client opens in the browser ("/web/<identifier>").
#pragma once

#include <string>

#include "demo_store.h"

namespace qvdemo {

// A small HTML page for a page identifier; `query` fields are shown escaped.
std::string WebPage(const std::string& identifier, const Fields& query);

}  // namespace qvdemo
