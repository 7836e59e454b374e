// carrier_list.h  the carriers offered before a call: the service's list, named and
// ordered by "data/carrier.dat". The data side of the carrier dialog.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace qv {

// Relative to the working folder.
inline constexpr const char* kCarrierFilePath = "data/carrier.dat";

// One line of the names file: "identifier display-name".
struct CarrierName {
  std::string identifier;
  std::string displayName;  // empty when the line has none
};

// Reads the names file, comments skipped. False when it cannot be opened.
bool LoadCarrierNames(const std::string& path, std::vector<CarrierName>& names);

// The carrier's number: the leading decimal digits of its identifier, 0 when it does not
// begin with a digit.
int CarrierNumber(const std::string& identifier);

// One row of the carrier drop-down.
struct CarrierRow {
  std::size_t serviceIndex = 0;  // the carrier's place in the service's list
  std::string identifier;
  std::string displayName;  // to be set on that service entry
  std::string text;         // shown: the display name, or the identifier without one
  int number = 0;           // CarrierNumber(identifier)
};

// The rows in the names file's order: each line names the first service carrier with
// exactly its identifier; lines naming none are skipped.
std::vector<CarrierRow> OfferCarriers(const std::vector<std::string>& serviceIdentifiers,
                                      const std::vector<CarrierName>& names);

// What the carrier dialog holds: its rows and, after OK, the chosen carrier's number.
class CarrierChoice {
 public:
  static constexpr int kNoCarrier = -1;

  // Rows for the service's carriers; none when the names file is missing.
  void Fill(const std::vector<std::string>& serviceIdentifiers,
            const std::string& namesPath = kCarrierFilePath);
  const std::vector<CarrierRow>& Rows() const { return rows_; }

  // OK with the selected row (any value outside the rows: none selected).
  void Choose(int selectedRow);
  int ChosenCarrier() const { return chosen_; }

 private:
  std::vector<CarrierRow> rows_;
  int chosen_ = kNoCarrier;
};

// The route of a call after OK: the chosen carrier's number, 1 when none was chosen.
int RouteForChosenCarrier(int chosenCarrier);

}  // namespace qv
