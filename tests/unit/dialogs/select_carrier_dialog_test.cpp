// The carrier choice offscreen: rows in the names file's order, and the chosen number.
#include "dialogs/select_carrier_dialog.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>

#include "qt_application_environment.h"

namespace qv {
namespace {

struct CarrierDialogFixture : ::testing::Test {
  QTemporaryDir dir;
  std::string names = dir.path().toStdString() + "/carrier.dat";

  void WriteNames(const char* text) {
    QFile file(QString::fromStdString(names));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
  }

  static QComboBox* List(SelectCarrierDialog& dialog) {
    return dialog.findChild<QComboBox*>(QString::number(SelectCarrierDialog::kCarrierList));
  }
};

TEST_F(CarrierDialogFixture, OffersTheListedCarriersInTheFilesOrder) {
  WriteNames("/ carriers we name\n12 LongLine\n7\n");
  SelectCarrierDialog dialog("14155551234", {"7", "9", "12"}, names);
  QComboBox* list = List(dialog);
  ASSERT_EQ(list->count(), 2);
  EXPECT_EQ(list->itemText(0).toStdString(), "LongLine");
  EXPECT_EQ(list->itemText(1).toStdString(), "7");
  EXPECT_EQ(dialog.findChild<QLabel*>(QString::number(SelectCarrierDialog::kPromptText))
                ->text().toStdString(),
            "14155551234");

  QTimer::singleShot(0, &dialog, [&] {
    List(dialog)->setCurrentIndex(1);
    dialog.accept();
  });
  ASSERT_EQ(dialog.exec(), QDialog::Accepted);
  EXPECT_EQ(dialog.chosenCarrier(), 7);
}

TEST_F(CarrierDialogFixture, WithoutANamesFileNothingCanBeChosen) {
  SelectCarrierDialog dialog("14155551234", {"7", "9"}, names);
  EXPECT_EQ(List(dialog)->count(), 0);
  QTimer::singleShot(0, &dialog, [&] { dialog.accept(); });
  ASSERT_EQ(dialog.exec(), QDialog::Accepted);
  EXPECT_EQ(dialog.chosenCarrier(), CarrierChoice::kNoCarrier);
}

}  // namespace
}  // namespace qv
