// select_carrier_dialog.h  the carrier choice before a call (template 170, "Select Carrier").
#pragma once

#include <QDialog>
#include <string>
#include <vector>

#include "calling/carrier_list.h"

class QComboBox;
class QLabel;

namespace qv {

class SelectCarrierDialog : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kPromptText = 1178;
  static constexpr int kCarrierList = 1176;

  // `prompt` is the number being dialled; rows come from the service's carriers as the
  // names file orders and names them.
  SelectCarrierDialog(const std::string& prompt, const std::vector<std::string>& carrierIds,
                      const std::string& namesPath = kCarrierFilePath, QWidget* parent = nullptr);

  // After OK: the chosen carrier's number, CarrierChoice::kNoCarrier without a row.
  int chosenCarrier() const { return choice_.ChosenCarrier(); }
  const CarrierChoice& choice() const { return choice_; }

  void accept() override;

 private:
  CarrierChoice choice_;
  QComboBox* list_ = nullptr;
};

}  // namespace qv
