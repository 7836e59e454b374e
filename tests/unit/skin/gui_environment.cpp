// gui_environment.cpp  one QGuiApplication (offscreen) for the skin tests: fonts, images.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <memory>

namespace {

// Creates the QGuiApplication before the first test runs and destroys it after the last, as a
// global environment registered with gtest during static initialisation.
class GuiEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    // QGuiApplication keeps referring to argc and argv, so they are static and outlive it.
    static int argc = 1;
    static char name[] = "skin_tests";
    static char* argv[] = {name, nullptr};
    // The platform is chosen while the application is constructed, so this has to come first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    app_ = std::make_unique<QGuiApplication>(argc, argv);
  }
  void TearDown() override { app_.reset(); }

 private:
  std::unique_ptr<QGuiApplication> app_;
};

::testing::Environment* const kGui = ::testing::AddGlobalTestEnvironment(new GuiEnvironment);

}  // namespace
