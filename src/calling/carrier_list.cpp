// carrier_list.cpp  matching the names file against the service's carriers.
#include "calling/carrier_list.h"

#include <algorithm>
#include <climits>

#include "calling/data_file_lines.h"

namespace qv {
namespace {

// Also the number of a carrier whose identifier is "1", so a route of 1 alone does not tell
// whether the user chose.
constexpr int kDefaultRoute = 1;

}  // namespace

bool LoadCarrierNames(const std::string& path, std::vector<CarrierName>& names) {
  std::vector<std::string> lines;
  if (!ReadDataFileLines(path, lines)) return false;
  for (const std::string& line : lines) {
    if (IsDataComment(line)) continue;
    std::vector<std::string> fields = SplitDataFields(line);
    // A blank line splits into no fields; without this test fields[0] below would read past the
    // end.
    if (fields.empty()) continue;
    // Only the first two fields count: "12 Blue Sky" is stored as "12" and "Blue". Entries are
    // appended to whatever `names` already holds.
    names.push_back({fields[0], fields.size() > 1 ? fields[1] : std::string()});
  }
  return true;
}

int CarrierNumber(const std::string& identifier) {
  long long number = 0;
  for (char c : identifier) {
    if (c < '0' || c > '9') break;
    // Capped at every digit, so the product always fits a long long and a very long identifier
    // ends at INT_MAX instead of wrapping.
    number = std::min<long long>(number * 10 + (c - '0'), INT_MAX);
  }
  return static_cast<int>(number);
}

std::vector<CarrierRow> OfferCarriers(const std::vector<std::string>& serviceIdentifiers,
                                      const std::vector<CarrierName>& names) {
  std::vector<CarrierRow> rows;
  for (const CarrierName& name : names) {
    // Compares text, not numbers: "07" in the names file does not match a service carrier "7".
    auto found = std::find(serviceIdentifiers.begin(), serviceIdentifiers.end(), name.identifier);
    if (found == serviceIdentifiers.end()) continue;
    CarrierRow row;
    row.serviceIndex = static_cast<std::size_t>(found - serviceIdentifiers.begin());
    row.identifier = name.identifier;
    row.displayName = name.displayName;
    row.text = name.displayName.empty() ? name.identifier : name.displayName;
    row.number = CarrierNumber(name.identifier);
    rows.push_back(std::move(row));
  }
  return rows;
}

void CarrierChoice::Fill(const std::vector<std::string>& serviceIdentifiers,
                         const std::string& namesPath) {
  // Rows and choice are reset before the early returns, so a refill that finds nothing cannot
  // leave a carrier of the previous list chosen.
  rows_.clear();
  chosen_ = kNoCarrier;
  if (serviceIdentifiers.empty()) return;
  std::vector<CarrierName> names;
  if (!LoadCarrierNames(namesPath, names)) return;
  rows_ = OfferCarriers(serviceIdentifiers, names);
}

void CarrierChoice::Choose(int selectedRow) {
  bool inRows = selectedRow >= 0 && static_cast<std::size_t>(selectedRow) < rows_.size();
  // CarrierNumber never yields a negative value, so even a carrier numbered 0 stays distinct from
  // kNoCarrier.
  chosen_ = inRows ? rows_[static_cast<std::size_t>(selectedRow)].number : kNoCarrier;
}

int RouteForChosenCarrier(int chosenCarrier) {
  return chosenCarrier == CarrierChoice::kNoCarrier ? kDefaultRoute : chosenCarrier;
}

}  // namespace qv
