// skin_main_window_test.cpp  the program's main window over real skin packages: the
// function buttons' tooltips, a skin change that fails, and the next window after a swap.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QTemporaryDir>

#include "app/ui/main_window.h"
#include "base/last_error_code.h"
#include "base/string_table.h"
#include "calling/call_history.h"
#include "calling/redial_list.h"
#include "dialogs/record_window.h"
#include "fixtures/trace_folder.h"
#include "fixtures/zip_builder.h"
#include "platform/window_messages.h"
#include "qt_application_environment.h"
#include "unit/app_ui/main_window_fakes.h"
#include "skin/skin_catalogue.h"
#include "skin/skin_description.h"
#include "skin/skin_element.h"
#include "skin/skin_keywords.h"
#include "skin/widgets/skin_host_widget.h"
#include "skin/widgets/skin_tooltip_window.h"
#include "unit/call_session/call_session_fixture.h"

namespace qv {
namespace {

using testing::FakeCallEngine;
using testing::ScriptedBoxes;
using testing::ScriptedPrompts;
using testing::TempProfile;

using testing::NoRecording;
using testing::NoShell;
using testing::QuietEngine;

class SkinMainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The window listens for other programs in the runtime folder: a private one here.
    previousRuntime_ = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", runtime_.path().toLocal8Bit());
    SetLastErrorCode("");
    callEngine.session.callState = 1;
    QDir().mkpath(Image());
    InstallSkinCatalogue(std::make_unique<SkinCatalogue>(temp.store, Image().toStdString()));
  }
  void TearDown() override {
    CloseWindow();
    DestroySkinCatalogue();
    qputenv("XDG_RUNTIME_DIR", previousRuntime_);
  }

  QString Image() const { return QString::fromStdString(trace.path()) + "/image"; }
  void AddBundled(const char* bundled, const char* as) {
    ASSERT_TRUE(QFile::copy(QString(QV_BUNDLED_IMAGE_DIR) + "/" + bundled, Image() + "/" + as));
  }
  void AddPackage(const char* name, const std::string& bytes) {
    trace.WriteFile(std::string("image/") + name, bytes);
  }

  void OpenWindow() {
    window = std::make_unique<MainWindow>(MainWindowDependencies{
        temp.profile, callEngine, engine, recording, boxes, pages, shell, prompts, {}, {}, 0,
        CallLists{redialList, callHistory}, {}});
    SetMainWindow(window.get());
    window->move(200, 150);
    window->show();
    QApplication::processEvents();
  }
  void CloseWindow() {
    SetMainWindow(nullptr);
    window.reset();
  }
  // The widget classes carry no meta-object of their own, so they are told apart by type.
  template <class Widget>
  Widget* Find() {
    for (QWidget* child : window->findChildren<QWidget*>())
      if (auto* found = dynamic_cast<Widget*>(child)) return found;
    return nullptr;
  }
  SkinHostWidget& Host() { return *Find<SkinHostWidget>(); }
  SkinDescription* Skin() { return window->controller().skin(); }
  std::string ShownPath() {
    SkinDescription* skin = Skin();
    return skin && skin->source() ? skin->source()->path : "<none>";
  }
  std::string Saved() {
    std::string value;
    temp.profile.GetSkin(value);
    return value;
  }
  // Pixels of the window that the skin painted in something other than black.
  int LitPixels() {
    const QImage image = Host().grab().toImage().convertToFormat(QImage::Format_RGB32);
    int lit = 0;
    for (int y = 0; y < image.height(); y += 4)
      for (int x = 0; x < image.width(); x += 4) lit += image.pixel(x, y) != qRgb(0, 0, 0);
    return lit;
  }

  testing_support::TraceFolder trace;
  QTemporaryDir runtime_;
  QByteArray previousRuntime_;
  TempProfile temp;
  FakeCallEngine callEngine;
  QuietEngine engine;
  NoRecording recording;
  ScriptedBoxes boxes;
  ScriptedPrompts prompts;
  NoShell shell;
  AccountPages pages{nullptr, shell};
  RedialList redialList{temp.profile, temp.folder + "/redial.dat"};
  CallHistory callHistory{temp.profile};
  std::unique_ptr<MainWindow> window;
};

// The pointer rests on each function button: its tip shows by the pointer on the screen,
// above and right of it, with the button's text.
TEST_F(SkinMainWindowTest, FunctionButtonTooltipsShowWhereThePointerIs) {
  AddBundled("quorvingreen.qvz", "quorvingreen.qvz");
  OpenWindow();
  ASSERT_NE(Skin(), nullptr);
  auto* tip = Find<SkinTooltipWindow>();
  ASSERT_NE(tip, nullptr);
  int shown = 0;
  for (int id = 0; id <= 3; ++id) {
    const SkinElement* button = Skin()->FindElement(kGroupFunction, id);
    if (!button) continue;
    // A point of the button that the map gives to it.
    QPoint at(-1, -1);
    const QRect area = button->Rect();
    for (int y = area.top(); y <= area.bottom() && at.x() < 0; ++y)
      for (int x = area.left(); x <= area.right() && at.x() < 0; ++x)
        if (Skin()->FindElementAt(x, y) == button) at = QPoint(x, y);
    ASSERT_GE(at.x(), 0) << id;
    const QPoint global = Host().mapToGlobal(at);
    QCursor::setPos(global);
    QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(global), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&Host(), &move);
    QApplication::processEvents();
    ASSERT_TRUE(tip->isVisible()) << id;
    EXPECT_EQ(tip->tooltip().text(), LoadString(97 + id));
    const QPoint pointer = QCursor::pos();
    EXPECT_EQ(tip->geometry().left(), pointer.x() + 1) << id;
    EXPECT_EQ(tip->geometry().bottom() + 1, pointer.y()) << id;
    ++shown;
    // Off the buttons the tip goes.
    QMouseEvent away(QEvent::MouseMove, QPointF(1, 1), QPointF(Host().mapToGlobal(QPoint(1, 1))),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&Host(), &away);
    EXPECT_FALSE(tip->isVisible()) << id;
  }
  EXPECT_GT(shown, 0);
}

// A package that is no ZIP fails at its description, one without pictures at its images;
// either way the window goes back to the skin it showed, chosen from the settings or
// swapped to by the skin's own button.
TEST_F(SkinMainWindowTest, ASkinThatFailsToLoadGivesWayToTheOneShownBefore) {
  AddBundled("quorvingreen.qvz", "quorvingreen.qvz");
  AddPackage("noarchive.qvz", "this is not a skin package");
  AddPackage("nopictures.qvz",
             fixtures::ZipBuilder().AddDeflated("qvin_table.xml", "<xml></xml>").Build());
  OpenWindow();
  ASSERT_NE(Skin(), nullptr);
  const std::string good = ShownPath();
  const QSize size = window->size();
  ASSERT_GT(LitPixels(), 0);
  SetLastErrorCode("V9");

  struct Case {
    const char* broken;
    bool swap;
    const char* failure;
  };
  const Case cases[] = {
      {"noarchive", false, "fail to create skin"},
      {"nopictures", false, "fail to prepare skin"},
      {"noarchive", true, "fail to create skin"},
      {"nopictures", true, "fail to prepare skin"},
  };
  for (const Case& c : cases) {
    const std::string what = std::string(c.broken) + (c.swap ? " swapped" : " selected");
    SkinCatalogue& catalogue = ProcessSkinCatalogue();
    ASSERT_EQ(c.swap ? catalogue.SwapSkinFile(std::string(c.broken) + ".qvz") : catalogue.SelectSkin(c.broken), 1)
        << what;
    const int failures = trace.Count(c.failure);
    QCoreApplication::sendPostedEvents();  // the rebuild
    EXPECT_EQ(trace.Count(c.failure), failures + 1) << what;
    EXPECT_TRUE(trace.AnyHolds("fail to change skin, so back to quorvingreen")) << what;
    ASSERT_NE(Skin(), nullptr) << what;
    EXPECT_EQ(ShownPath(), good) << what;
    EXPECT_EQ(catalogue.GetCurrentSkinPath(), good) << what;
    EXPECT_EQ(Saved(), "quorvingreen") << what;
    EXPECT_EQ(window->size(), size) << what;
    EXPECT_GT(LitPixels(), 0) << what;
    EXPECT_EQ(LastErrorCode(), "V9") << what;  // the skin's failure was made good
  }
}

// The skin's swap button changes the skin for this window only: after a sign-out (the
// window ends) the next window starts from the saved skin again.
TEST_F(SkinMainWindowTest, TheNextWindowStartsFromTheSavedSkinNotASwappedOne) {
  AddBundled("quorvingreen.qvz", "quorvingreen.qvz");
  AddBundled("quorvindark.qvz", "nightshift.qvz");
  temp.profile.SetSkin("quorvingreen");
  OpenWindow();
  ASSERT_EQ(ShownPath(), Image().toStdString() + "/quorvingreen.qvz");
  ASSERT_EQ(ProcessSkinCatalogue().SwapSkinFile("nightshift.qvz"), 1);
  QCoreApplication::sendPostedEvents();
  ASSERT_EQ(ShownPath(), Image().toStdString() + "/nightshift.qvz");
  CloseWindow();

  OpenWindow();
  EXPECT_EQ(ShownPath(), Image().toStdString() + "/quorvingreen.qvz");
  EXPECT_EQ(Saved(), "quorvingreen");
}

}  // namespace
}  // namespace qv
