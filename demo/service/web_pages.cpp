// web_pages.cpp  every shown value is HTML-escaped: the query is the visitor's.
#include "web_pages.h"

namespace qvdemo {
namespace {

// Builds a small HTML page from an identifier and the query fields, passing each of those texts
// through Escape before it joins the markup. Escape reads its input once and appends to a separate
// string, so the ampersands it produces are not escaped again: a<b becomes a&lt;b.
std::string Escape(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '&': out += "&amp;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

}  // namespace

std::string WebPage(const std::string& identifier, const Fields& query) {
  std::string page =
      "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>QuorvinKestivane demo: " +
      Escape(identifier) + "</title></head><body><h1>QuorvinKestivane demo service</h1><p>Page \"" +
      Escape(identifier) +
      "\". The demo service has no real account pages; this one stands for them.</p>";
  // Without query fields the table is left out entirely, rather than shown empty.
  if (!query.empty()) {
    page += "<table>";
    for (const auto& [name, value] : query) {
      page += "<tr><td>" + Escape(name) + "</td><td>" + Escape(value) + "</td></tr>";
    }
    page += "</table>";
  }
  return page + "</body></html>";
}

}  // namespace qvdemo
