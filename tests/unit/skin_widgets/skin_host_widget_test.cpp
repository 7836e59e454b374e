// skin_host_widget_test.cpp  a real skin host window: size, shape, paint, mouse, keys.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include "qt_application_environment.h"
#include "skin/drop_down_list.h"
#include "skin/skin_keywords.h"
#include "skin/skin_messages.h"
#include "skin/text_element.h"
#include "skin/widgets/skin_host_widget.h"
#include "skin/widgets/skin_preview_widget.h"
#include "skin/widgets/skin_tooltip_window.h"
#include "skin_fixture.h"

namespace qv {
namespace {

using testing_support::FilledImage;
using testing_support::FixtureSkin;
using testing_support::GifFromImage;
using testing_support::LoadedSkin;
using testing_support::MessageRecorder;

// 120 x 80, white outside a 100 x 60 rectangle at (10, 10): a keypad group keyed (0,0,200)
// with key 5 at (20,20)-(40,40) keyed (100,100,100), and the code entry field of the
// number entry group keyed (0,200,0) at (50,20)-(90,40) keyed (120,120,120).
FixtureSkin HostSkin() {
  FixtureSkin skin;
  // White marks what is outside the window; the painted rectangles become the clickable map. The
  // fills go from the outside in, since a later one overwrites an earlier one: the keypad group
  // first, then its key, then the entry group and the field inside it.
  skin.map = FilledImage(120, 80, 0xffffffff);
  QPainter painter(&skin.map);
  painter.fillRect(QRect(10, 10, 100, 60), QColor(0, 0, 200));
  painter.fillRect(QRect(20, 20, 20, 20), QColor(100, 100, 100));
  painter.fillRect(QRect(45, 15, 60, 30), QColor(0, 200, 0));
  painter.fillRect(QRect(50, 20, 40, 20), QColor(120, 120, 120));
  painter.end();
  // One flat grey, so a pixel of any other colour in a grab must come from an element image or the
  // keyboard ring.
  skin.background = FilledImage(120, 80, 0xff404040);
  // The colours here must equal those painted in the map, or the elements could not be found: 0xc8
  // is (0,0,200), 0xc800 is (0,200,0), 0x646464 is (100,100,100) and 0x787878 is (120,120,120).
  skin.description =
      "<xml><group id=\"dialbuttons\"><color>0xc8</color>"
      "<item id=\"key5\" action=\"button\"><color>0x646464</color><x>20</x><y>20</y>"
      "<attr>hover</attr><image>default</image><himage>default</himage></item></group>"
      "<group id=\"dialnumberedit\"><color>0xc800</color>"
      "<item id=\"codeedit\" action=\"edit\"><color>0x787878</color><x>50</x><y>20</y>"
      "<width>40</width><height>20</height></item></group></xml>";
  // Red for the pressed image and green for the hover image, so that one pixel of a grab tells the
  // state of the key.
  skin.members = {{"qvin_action0105.gif", GifFromImage(FilledImage(20, 20, 0xffff0000))},
                  {"qvin_hover0105.gif", GifFromImage(FilledImage(20, 20, 0xff00ff00))}};
  return skin;
}

// Delivers one mouse event at once, so the caller can check its effect on the next line. The
// buttons argument is the state after the event: a press passes LeftButton, a release NoButton. A
// move names no button as its cause, even while one is held.
void Send(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
  const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
  QMouseEvent event(type, QPointF(at), QPointF(widget->mapToGlobal(at)), button, buttons,
                    Qt::NoModifier);
  QApplication::sendEvent(widget, &event);
}

// The order of the members matters: the host keeps working with the skin owned by loaded, so it is
// declared last and destroyed first. The recorder comes before both and outlives them.
class HostTest : public ::testing::Test {
 protected:
  // The load result is not checked here; the first test asserts it, so a broken fixture shows up
  // there rather than in every test.
  void SetUp() override {
    host.SetSkin(&loaded.skin());
    host.show();
  }
  // Grabbing paints the widget afresh, so a state change needs no wait for a repaint. RGB32 pixels
  // read back with full alpha and so compare equal to qRgb values.
  QImage Grab() { return host.grab().toImage().convertToFormat(QImage::Format_RGB32); }

  MessageRecorder recorder;
  LoadedSkin loaded{HostSkin().Build()};
  SkinHostWidget host;
};

TEST_F(HostTest, SizedAndShapedByTheSkinAndPaintedThroughIt) {
  ASSERT_EQ(loaded.loadResult(), 1);
  EXPECT_EQ(host.size(), QSize(120, 80));
  // The mask is the part of the map that is not white, which is just the 100 x 60 rectangle.
  EXPECT_EQ(host.mask(), QRegion(10, 10, 100, 60));
  EXPECT_TRUE(host.windowFlags() & Qt::FramelessWindowHint);
  const QImage image = Grab();
  // The point is inside key 5, yet shows the background: neither image is drawn while the key is
  // idle.
  EXPECT_EQ(image.pixel(30, 30), qRgb(0x40, 0x40, 0x40));
}

TEST_F(HostTest, ClickOnAKeyShowsItPressedAndReachesTheMainWindow) {
  // The move comes first because the hover image and the hand cursor depend on the pointer having
  // entered the key.
  Send(&host, QEvent::MouseMove, QPoint(30, 30), Qt::NoButton);
  EXPECT_EQ(Grab().pixel(30, 30), qRgb(0, 255, 0));  // hover
  EXPECT_EQ(host.cursor().shape(), Qt::PointingHandCursor);
  Send(&host, QEvent::MouseButtonPress, QPoint(30, 30), Qt::LeftButton);
  EXPECT_EQ(Grab().pixel(30, 30), qRgb(255, 0, 0));  // pressed
  // Released one pixel away from the press but still inside the key, which covers 20 to 39 both
  // ways, so it counts as a click.
  Send(&host, QEvent::MouseButtonRelease, QPoint(31, 31), Qt::NoButton);
  const auto clicks = recorder.Only(kElementClicked);
  ASSERT_EQ(clicks.size(), 1u);
  // The message carries the address of the element in wParam, so comparing it with the element
  // looked up by group and id proves which key was reported.
  EXPECT_EQ(clicks[0].wParam,
            reinterpret_cast<std::uintptr_t>(loaded.skin().FindElement(kGroupDialButtons, 5)));
}

// The point (12, 60) is in the keypad group's colour, so it belongs to the window, but no element
// covers it; such a press starts a drag.
TEST_F(HostTest, PressOnNoElementDragsTheWindow) {
  host.move(100, 100);
  // Read back after the move instead of taken as (100, 100), so the check at the end measures only
  // the drag.
  const QPoint before = host.pos();
  Send(&host, QEvent::MouseButtonPress, QPoint(12, 60), Qt::LeftButton);
  // Built by hand because Send derives the global position from the local one. Here the local
  // point stays at (12, 60) while the global one is 15 right and 7 down, and that global shift is
  // what the window must follow.
  QMouseEvent move(QEvent::MouseMove, QPointF(12, 60), QPointF(host.mapToGlobal(QPoint(12, 60)) + QPoint(15, 7)),
                   Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&host, &move);
  Send(&host, QEvent::MouseButtonRelease, QPoint(12, 60), Qt::NoButton);
  EXPECT_EQ(host.pos(), before + QPoint(15, 7));
  // A drag belongs to the window alone: the main window gets no message of any kind from it.
  EXPECT_TRUE(recorder.messages().empty());
}

TEST_F(HostTest, CodeEntryFieldIsANativeFieldOfThreeCharacters) {
  // The line edit does not exist until the field is clicked; the point is inside its area, 50 to
  // 89 across and 20 to 39 down.
  Send(&host, QEvent::MouseButtonPress, QPoint(60, 30), Qt::LeftButton);
  Send(&host, QEvent::MouseButtonRelease, QPoint(60, 30), Qt::NoButton);
  QLineEdit* field = host.findChild<QLineEdit*>();
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->geometry(), QRect(50, 20, 40, 20));
  EXPECT_EQ(field->maxLength(), 3);
  // Four digits for a field of three: the last one must be dropped, leaving 441.
  for (const char* digit : {"4", "4", "1", "2"}) {
    // Qt numbers the digit keys in a row, so '4' - '0' = 4 added to Key_0 gives Key_4. The text
    // argument is what the line edit inserts.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_0 + (digit[0] - '0'), Qt::NoModifier, digit);
    QApplication::sendEvent(field, &press);
  }
  EXPECT_EQ(field->text(), "441");
  Send(&host, QEvent::MouseButtonPress, QPoint(100, 65), Qt::LeftButton);  // elsewhere
  // The line edit is gone as soon as the press returns, with no event loop run in between, and its
  // text has by then been copied to the skin element.
  EXPECT_EQ(host.findChild<QLineEdit*>(), nullptr);
  ASSERT_EQ(recorder.Only(kEntryDone).size(), 1u);
  auto* code = dynamic_cast<TextElement*>(loaded.skin().FindElement(kGroupDialNumberEdit, 0));
  ASSERT_NE(code, nullptr);
  EXPECT_EQ(code->text(), "441");
}

TEST_F(HostTest, TypedCharactersTheSkinLeavesGoToTheMainWindow) {
  std::string typed;
  // The callback holds a reference to a local string, so no character may reach the host once the
  // test body has ended.
  host.onCharacter = [&](char c) { typed.push_back(c); };
  QKeyEvent seven(QEvent::KeyPress, Qt::Key_7, Qt::NoModifier, "7");
  QApplication::sendEvent(&host, &seven);
  // While a key is pressed, a typed character cancels its click and still arrives.
  Send(&host, QEvent::MouseButtonPress, QPoint(30, 30), Qt::LeftButton);
  QKeyEvent eight(QEvent::KeyPress, Qt::Key_8, Qt::NoModifier, "8");
  QApplication::sendEvent(&host, &eight);
  // The release is on the same key as the press and would be a click, had the typed character not
  // cancelled it.
  Send(&host, QEvent::MouseButtonRelease, QPoint(30, 30), Qt::NoButton);
  EXPECT_EQ(typed, "78");
  EXPECT_TRUE(recorder.Only(kElementClicked).empty());
}

TEST(SkinHostInAWindow, SizesAndShapesTheWindowAroundIt) {
  LoadedSkin loaded(HostSkin().Build());
  QWidget window;
  // Much larger than the skin, so the check on the size proves that the host shrank its parent
  // window.
  window.resize(400, 400);
  // The window owns the host as its child. The skin is declared before the window, so it is still
  // there when both are destroyed.
  SkinHostWidget* host = new SkinHostWidget(&window);
  host->SetSkin(&loaded.skin());
  window.show();
  EXPECT_EQ(window.size(), QSize(120, 80));
  EXPECT_EQ(window.mask(), QRegion(10, 10, 100, 60));
  host->SetSkin(nullptr);  // an empty window paints black, and nothing reacts
  // The spot was key 5 until the skin was taken away; input is tried before painting so that both
  // run without a skin.
  Send(host, QEvent::MouseButtonPress, QPoint(30, 30), Qt::LeftButton);
  EXPECT_EQ(host->grab().toImage().pixel(30, 30), qRgb(0, 0, 0));
}

// A fixed set of rows for the drop-down lists. The constructor installs the object as the one
// shared row source and the destructor clears it, so only one may live at a time, and the tests
// declare it before the host that asks it for rows.
class MenuRows : public SkinListSource {
 public:
  explicit MenuRows(std::vector<std::string> rows = {"Rates", "Access numbers"})
      : rows_(std::move(rows)) {
    SetSkinListSource(this);
  }
  ~MenuRows() override { SetSkinListSource(nullptr); }
  // The list number is ignored: a directory menu and a redial list get the same rows.
  std::optional<std::vector<std::string>> Rows(int) override { return rows_; }
  std::optional<std::intptr_t> RedialEntry(const std::string&) override { return std::nullopt; }

 private:
  std::vector<std::string> rows_;
};

// The host skin with a directory menu list at (20,20)-(40,40).
FixtureSkin MenuSkin() {
  // Keeps the map and replaces only the description, so the rectangle that was key 5 is now the
  // list. The entry field is still painted in the map, but no element describes it any more.
  FixtureSkin fixture = HostSkin();
  fixture.description =
      "<xml><group id=\"function\"><color>0xc8</color>"
      "<item id=\"directory\" action=\"list\"><color>0x646464</color><x>20</x><y>20</y>"
      "<width>20</width><height>20</height><attr>directorylist</attr></item></group></xml>";
  return fixture;
}

// Sends a press without text, which is enough for arrows, Return and Escape; PressKey further down
// is the one for keys that also type a character.
void Key(QWidget* widget, int key) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QApplication::sendEvent(widget, &press);
}

TEST(SkinHostDropDown, OpensUnderTheListAndReportsTheRowChosenWithTheMouse) {
  LoadedSkin loaded(MenuSkin().Build());
  MessageRecorder recorder;
  MenuRows rows;
  SkinHostWidget host;
  host.SetSkin(&loaded.skin());
  host.show();
  Send(&host, QEvent::MouseButtonPress, QPoint(30, 30), Qt::LeftButton);
  Send(&host, QEvent::MouseButtonRelease, QPoint(30, 30), Qt::NoButton);
  ASSERT_TRUE(host.dropDownShown());
  // In host coordinates: the list starts at 40, where its element ends. Past the border and one
  // whole row, 4 more pixels land inside the second row.
  const QPoint secondRow(25, 40 + DropDownList::kBorder + DropDownList::kRowHeight + 4);
  Send(&host, QEvent::MouseMove, secondRow, Qt::NoButton);
  Send(&host, QEvent::MouseButtonPress, secondRow, Qt::LeftButton);
  Send(&host, QEvent::MouseButtonRelease, secondRow, Qt::NoButton);
  EXPECT_FALSE(host.dropDownShown());
  const auto chosen = recorder.Only(kDirectoryChosen);
  ASSERT_EQ(chosen.size(), 1u);
  // Rows are counted from zero, so the second one is reported as 1.
  EXPECT_EQ(chosen[0].lParam, 1);
}

TEST(SkinHostDropDown, ArrowKeysAndReturnChooseARow) {
  LoadedSkin loaded(MenuSkin().Build());
  MessageRecorder recorder;
  MenuRows rows({"Rates", "Access numbers", "Help"});
  SkinHostWidget host;
  host.SetSkin(&loaded.skin());
  host.show();
  Send(&host, QEvent::MouseButtonPress, QPoint(30, 30), Qt::LeftButton);
  Send(&host, QEvent::MouseButtonRelease, QPoint(30, 30), Qt::NoButton);
  ASSERT_TRUE(host.dropDownShown());
  // Nothing is lit when the list opens, so the first Down lights row 0. Three Downs reach row 2
  // and the Up goes back to row 1.
  for (int key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Up}) Key(&host, key);
  EXPECT_EQ(host.shownDropDown()->highlighted(), 1);
  Key(&host, Qt::Key_Return);
  EXPECT_FALSE(host.dropDownShown());
  const auto chosen = recorder.Only(kDirectoryChosen);
  ASSERT_EQ(chosen.size(), 1u);
  EXPECT_EQ(chosen[0].lParam, 1);

  // Opens the list again and leaves it with Escape after lighting a row. The recorder was not
  // cleared, so a count that stays at 1 means that Escape reported nothing.
  Send(&host, QEvent::MouseButtonPress, QPoint(30, 30), Qt::LeftButton);
  Key(&host, Qt::Key_Down);
  Key(&host, Qt::Key_Escape);
  EXPECT_FALSE(host.dropDownShown());
  EXPECT_EQ(recorder.Only(kDirectoryChosen).size(), 1u);
}

// At the bottom of the screen the list opens above its element; the pointer resting on
// the element does not scroll it.
TEST(SkinHostDropDown, AboveItsElementItStaysStillWhileThePointerIsOnTheElement) {
  LoadedSkin loaded(MenuSkin().Build());
  MessageRecorder recorder;
  MenuRows rows(std::vector<std::string>(15, "row"));
  SkinHostWidget host;
  host.SetSkin(&loaded.skin());
  host.show();
  const QRect screen = host.screen()->availableGeometry();
  // QRect::bottom() is the last row inside the rectangle, so 1 is added to get the edge; the host
  // then ends flush with the usable screen and has no room below it for the list.
  host.move(screen.left() + 100, screen.bottom() + 1 - host.height());
  Send(&host, QEvent::MouseButtonPress, QPoint(30, 30), Qt::LeftButton);
  Send(&host, QEvent::MouseButtonRelease, QPoint(30, 30), Qt::NoButton);
  const DropDownList* list = host.shownDropDown();
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(list->above());
  // The element begins at 20 in the host, so the list ends above it without covering it.
  EXPECT_LT(list->geometry().bottom(), 20);
  // The pointer moves through y 30 to 32, all on the element, and the timer is ticked by hand, so
  // the test does not depend on real time.
  for (int tick = 0; tick < 3; ++tick) {
    Send(&host, QEvent::MouseMove, QPoint(30, 30 + tick), Qt::NoButton);
    loaded.skin().OnTrackingTimer();
  }
  EXPECT_EQ(list->firstVisible(), 0);
  // -1 means that no row is lit.
  EXPECT_EQ(list->highlighted(), -1);
  Key(&host, Qt::Key_Escape);
  EXPECT_TRUE(recorder.Only(kDirectoryChosen).empty());
}

// The open pop-up among the application's windows, as a screen reader finds it.
QAccessibleInterface* ShownPopup(QAccessible::Role role) {
  // The children of the application's accessible object are its top-level windows. Invisible ones
  // are passed over, so a pop-up that has been closed does not count as found.
  QAccessibleInterface* app = QAccessible::queryAccessibleInterface(qApp);
  for (int i = 0; app && i < app->childCount(); ++i) {
    QAccessibleInterface* window = app->child(i);
    if (window && window->role() == role && !window->state().invisible) return window;
  }
  return nullptr;
}

std::vector<QString> RowNames(QAccessibleInterface* popup) {
  std::vector<QString> names;
  for (int i = 0; i < popup->childCount(); ++i) names.push_back(popup->child(i)->text(QAccessible::Name));
  return names;
}

TEST(SkinHostDropDown, AnOpenMenuIsAnAccessiblePopupWhoseLitRowHasTheFocusAndWhoseRowsChoose) {
  LoadedSkin loaded(MenuSkin().Build());
  MessageRecorder recorder;
  MenuRows rows({"Rates", "Access numbers", "Help"});
  SkinHostWidget host;
  host.SetSkin(&loaded.skin());
  host.show();
  // The only child of the host is the list element; the pop-up must later carry the same name.
  const QString listName = QAccessible::queryAccessibleInterface(&host)->child(0)->text(QAccessible::Name);
  ASSERT_FALSE(listName.isEmpty());
  EXPECT_EQ(ShownPopup(QAccessible::PopupMenu), nullptr);

  // Both actions choose the row, as Enter on it does.
  const struct {
    // Each action chooses a different row, so a result left over from the first turn cannot pass
    // in the second.
    QString action;
    int row;
  } choices[] = {{QAccessibleActionInterface::pressAction(), 2}, {QStringLiteral("default"), 0}};
  for (const auto& choice : choices) {
    SCOPED_TRACE(choice.action.toStdString());
    recorder.Clear();
    Send(&host, QEvent::MouseButtonPress, QPoint(30, 30), Qt::LeftButton);
    Send(&host, QEvent::MouseButtonRelease, QPoint(30, 30), Qt::NoButton);
    QAccessibleInterface* popup = ShownPopup(QAccessible::PopupMenu);
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(&host)->child(0)->state().expanded);
    EXPECT_EQ(popup->text(QAccessible::Name), listName);
    EXPECT_EQ(RowNames(popup), (std::vector<QString>{"Rates", "Access numbers", "Help"}));
    QAccessibleInterface* row = popup->child(choice.row);
    EXPECT_EQ(row->role(), QAccessible::MenuItem);
    EXPECT_EQ(row->parent(), popup);
    EXPECT_EQ(popup->indexOfChild(row), choice.row);
    EXPECT_FALSE(row->state().focused);
    ASSERT_NE(row->actionInterface(), nullptr);
    EXPECT_TRUE(row->actionInterface()->actionNames().contains(choice.action));
    // The id is taken before the action because the row object goes away with the pop-up. The
    // pointer must not be used after that, while an id can still be looked up and then gives null.
    const QAccessible::Id id = QAccessible::uniqueId(row);
    row->actionInterface()->doAction(choice.action);
    // Lets any work that the action put in the event queue finish before the result is checked.
    QApplication::processEvents();
    EXPECT_FALSE(host.dropDownShown());
    const auto chosen = recorder.Only(kDirectoryChosen);
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_EQ(chosen[0].lParam, choice.row);
    // Gone from the tree with the pop-up.
    EXPECT_EQ(QAccessible::accessibleInterface(id), nullptr);
    EXPECT_EQ(ShownPopup(QAccessible::PopupMenu), nullptr);
    EXPECT_FALSE(QAccessible::queryAccessibleInterface(&host)->child(0)->state().expanded);
  }

  // Up and Down move the focus and the selection with the highlight (the events that
  // tell it need a live accessibility bus: the end-to-end test hears them).
  recorder.Clear();
  Send(&host, QEvent::MouseButtonPress, QPoint(30, 30), Qt::LeftButton);
  QAccessibleInterface* popup = ShownPopup(QAccessible::PopupMenu);
  ASSERT_NE(popup, nullptr);
  // Open but with no row lit, the pop-up has no focused child; the focus comes with the first
  // arrow key.
  EXPECT_EQ(popup->focusChild(), nullptr);
  // Lights rows 0, 1 and 2 and then goes back to 1, the row whose focus and selection are checked
  // below.
  for (int key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Up}) Key(&host, key);
  ASSERT_NE(popup->focusChild(), nullptr);
  EXPECT_EQ(popup->focusChild()->text(QAccessible::Name), "Access numbers");
  EXPECT_TRUE(popup->child(1)->state().focused);
  EXPECT_TRUE(popup->child(1)->state().selected);
  EXPECT_FALSE(popup->child(0)->state().focused);
  const QAccessible::Id id = QAccessible::uniqueId(popup->child(1));
  Key(&host, Qt::Key_Escape);
  EXPECT_EQ(QAccessible::accessibleInterface(id), nullptr);
  EXPECT_EQ(ShownPopup(QAccessible::PopupMenu), nullptr);
  EXPECT_TRUE(recorder.Only(kDirectoryChosen).empty());
}

// The redial list holds numbers, not commands; its rows outlive nothing: the host going
// away with the list open leaves no object behind for a client that still holds one.
TEST(SkinHostDropDown, ARedialListIsAnAccessibleListThatGoesWithItsHost) {
  FixtureSkin fixture = MenuSkin();
  // 13 is the length of "directorylist"; the attribute alone turns the menu of commands into a
  // list of numbers with other accessible roles.
  fixture.description.replace(fixture.description.find("directorylist"), 13, "rediallist");
  LoadedSkin loaded(fixture.Build());
  MessageRecorder recorder;
  MenuRows rows({"+1 415 555 0123"});
  // Held by pointer so that the host can be destroyed in the middle of the test, with its list
  // still open.
  auto host = std::make_unique<SkinHostWidget>();
  host->SetSkin(&loaded.skin());
  host->show();
  Send(host.get(), QEvent::MouseButtonPress, QPoint(30, 30), Qt::LeftButton);
  QAccessibleInterface* popup = ShownPopup(QAccessible::List);
  ASSERT_NE(popup, nullptr);
  ASSERT_EQ(popup->childCount(), 1);
  EXPECT_EQ(popup->child(0)->role(), QAccessible::ListItem);
  EXPECT_EQ(popup->child(0)->text(QAccessible::Name), "+1 415 555 0123");
  // Both ids are taken while the objects exist; after the reset the popup pointer is dangling and
  // only the ids may be used.
  const QAccessible::Id row = QAccessible::uniqueId(popup->child(0));
  const QAccessible::Id list = QAccessible::uniqueId(popup);
  host.reset();
  EXPECT_EQ(QAccessible::accessibleInterface(row), nullptr);
  EXPECT_EQ(QAccessible::accessibleInterface(list), nullptr);
  EXPECT_EQ(ShownPopup(QAccessible::List), nullptr);
}

TEST(SkinPreviewWidget, PaintsBlackWithTheSeparatorWhenNothingIsShown) {
  SkinPreviewWidget preview;
  preview.resize(200, 300);
  preview.ShowSkin(nullptr);
  const QImage image = preview.grab().toImage().convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(image.pixel(100, 100), qRgb(0, 0, 0));
  // The separator is the white line that crosses this point; the black check above it shows that
  // the rest of the area is not white as well.
  EXPECT_EQ(image.pixel(100, 205), qRgb(255, 255, 255));
}

TEST(SkinTooltipWindow, ShowsTheTextInTheListColours) {
  SkinTooltipWindow tip(nullptr);
  EXPECT_FALSE(tip.isVisible());
  EXPECT_EQ(tip.size(), QSize(100, 100));
  // The point is where the tip is anchored: it starts one pixel to the right, at 201, and ends
  // just above 150. Adding 1 to bottom() turns the last row into that edge.
  tip.ShowText(200, 150, "Directory");
  tip.ShowTip();
  EXPECT_TRUE(tip.isVisible());
  EXPECT_EQ(tip.geometry().left(), 201);
  EXPECT_EQ(tip.geometry().bottom() + 1, 150);
  const QImage image = tip.grab().toImage().convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(image.pixel(0, 0), qRgb(0, 0, 0));
  // One pixel in from the top and right edges, so it is past the black frame and shows the fill
  // colour.
  EXPECT_EQ(image.pixel(image.width() - 2, 1), qRgb(204, 255, 204));
  tip.HideTip();
  EXPECT_FALSE(tip.isVisible());
}

// ---- keyboard ring and assistive technology

void PressKey(QWidget* widget, int key, const QString& text = {},
              Qt::KeyboardModifiers mods = Qt::NoModifier) {
  // The text is what reaches onCharacter for a typing key, so callers pass it for digits, Space
  // and Return and leave it empty for Tab and Escape.
  QKeyEvent event(QEvent::KeyPress, key, mods, text);
  QApplication::sendEvent(widget, &event);
}

TEST_F(HostTest, TabMovesARingThroughTheElementsAndEnterPressesTheOneItIsOn) {
  std::string typed;
  host.onCharacter = [&](char c) { typed.push_back(c); };
  host.setFocus();
  SkinElement* key5 = loaded.skin().FindElement(kGroupDialButtons, 5);
  SkinElement* code = loaded.skin().FindElement(kGroupDialNumberEdit, 0);
  // No ring: digits and Enter go to the window as before.
  PressKey(&host, Qt::Key_Return, "\r");
  EXPECT_EQ(typed, "\r");
  PressKey(&host, Qt::Key_Tab);
  EXPECT_EQ(host.ringElement(), key5);
  const QImage ringed = Grab();
  // Two pixels left of the key, which starts at 20; without a ring this spot shows the plain grey
  // background.
  EXPECT_NE(ringed.pixel(18, 30), QColor(0x40, 0x40, 0x40).rgb()) << "the ring is drawn around the key";
  PressKey(&host, Qt::Key_Return, "\r");
  PressKey(&host, Qt::Key_Space, " ");
  const auto clicks = recorder.Only(kElementClicked);
  // Return and Space click once each. Neither is typed as well, which the later check for "\r7"
  // proves.
  ASSERT_EQ(clicks.size(), 2u);
  EXPECT_EQ(clicks[0].wParam, reinterpret_cast<std::uintptr_t>(key5));
  PressKey(&host, Qt::Key_7, "7");
  EXPECT_EQ(typed, "\r7") << "digits still type while the ring is on a key";
  PressKey(&host, Qt::Key_Tab);
  EXPECT_EQ(host.ringElement(), code);
  PressKey(&host, Qt::Key_Tab);
  EXPECT_EQ(host.ringElement(), nullptr) << "past the last element the keys type again";
  // With no ring shown, going backwards enters at the last element, just as Tab enters at the
  // first.
  PressKey(&host, Qt::Key_Backtab, {}, Qt::ShiftModifier);
  EXPECT_EQ(host.ringElement(), code);
  PressKey(&host, Qt::Key_Backtab, {}, Qt::ShiftModifier);
  EXPECT_EQ(host.ringElement(), key5);
  PressKey(&host, Qt::Key_Escape);
  EXPECT_EQ(host.ringElement(), nullptr);
  PressKey(&host, Qt::Key_Return, "\r");
  EXPECT_EQ(typed, "\r7\r");
}

TEST_F(HostTest, SpaceOpensTheEntryFieldTheRingIsOnAndEnterTakesItsText) {
  host.setFocus();
  PressKey(&host, Qt::Key_Tab);
  PressKey(&host, Qt::Key_Tab);
  PressKey(&host, Qt::Key_Space, " ");
  auto* field = host.findChild<QLineEdit*>();
  ASSERT_NE(field, nullptr);
  // Set directly, since what is tested is that Return hands over the text, not how it is typed.
  field->setText("44");
  // Sent to the line edit, not to the host, as it is the field that has the keyboard while it is
  // open.
  PressKey(field, Qt::Key_Return, "\r");
  // Return is handled inside the field itself, so pending events are run before the test looks
  // whether the field is gone.
  QApplication::processEvents();
  EXPECT_EQ(host.findChild<QLineEdit*>(), nullptr);
  auto* code = static_cast<TextElement*>(loaded.skin().FindElement(kGroupDialNumberEdit, 0));
  EXPECT_EQ(code->text(), "44");
  EXPECT_EQ(host.ringElement(), code);
}

TEST_F(HostTest, ElementsAreAccessibleChildrenWhosePressIsAClick) {
  QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&host);
  ASSERT_NE(window, nullptr);
  // One child for each element, in the order of the skin description: the key first, then the
  // entry field.
  ASSERT_EQ(window->childCount(), 2);
  QAccessibleInterface* key = window->child(0);
  QAccessibleInterface* code = window->child(1);
  EXPECT_EQ(key->text(QAccessible::Name), "5");
  EXPECT_EQ(key->role(), QAccessible::Button);
  EXPECT_EQ(key->parent(), window);
  EXPECT_EQ(window->indexOfChild(code), 1);
  EXPECT_EQ(code->text(QAccessible::Name), "Country code");
  EXPECT_EQ(code->role(), QAccessible::EditableText);
  ASSERT_NE(key->actionInterface(), nullptr);
  key->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  QApplication::processEvents();
  const auto clicks = recorder.Only(kElementClicked);
  ASSERT_EQ(clicks.size(), 1u);
  EXPECT_EQ(clicks[0].wParam,
            reinterpret_cast<std::uintptr_t>(loaded.skin().FindElement(kGroupDialButtons, 5)));
  // A press of the entry field opens it, named as the element.
  code->actionInterface()->doAction(QAccessibleActionInterface::setFocusAction());
  QApplication::processEvents();
  auto* field = host.findChild<QLineEdit*>();
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->accessibleName(), "Country code");
}

}  // namespace
}  // namespace qv
