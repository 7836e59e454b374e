// skin_buttons_test.cpp  button tracking, text drawing and the lcd group's texts.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QPainter>

#include "platform/window_messages.h"
#include "skin/button_element.h"
#include "skin/skin_fonts.h"
#include "skin/skin_groups.h"
#include "skin/skin_keywords.h"
#include "skin/skin_messages.h"
#include "skin/skin_tracker.h"
#include "skin/text_element.h"
#include "skin_fixture.h"

namespace qv {
namespace {

using testing_support::FakeSkinWindow;
using testing_support::FilledImage;
using testing_support::FixtureSkin;
using testing_support::GifFromImage;
using testing_support::LoadedSkin;
using testing_support::MessageRecorder;

// Drives skins built in memory with mouse, hover and keyboard input, then checks what is painted,
// which tracker is active and which clicks reach the main window. Input enters through
// SkinDescription; pixels come back through PaintedAt, clicks through the message recorder, and
// capture, cursor and repaint requests through the fake window. The active tracker lives outside
// the skin objects, so a press has to be ended by a release, a character or the end of the skin.
// Later tests draw single text elements on a white image and fill the lcd and account groups
// directly.
constexpr QRgb kBackground = 0xff808080;
// The pictures are filled with one colour each, so a single pixel tells whether the pressed
// picture, the hover picture or the background shows.
constexpr QRgb kPressedRed = 0xffff0000;
constexpr QRgb kHoverGreen = 0xff00ff00;

// Key 5 of the keypad at (20,20)-(40,40), attr normal + hover, keyed (100,100,100) in a
// group keyed (0,0,200); a noaction button keyed (150,150,150) at (50,20)-(70,40).
FixtureSkin ButtonSkin() {
  FixtureSkin skin;
  skin.map = FilledImage(100, 60, 0xffffffff);
  QPainter painter(&skin.map);
  // The group's area goes first, because the two keys lie inside it and would be covered by a
  // later fill.
  painter.fillRect(QRect(10, 10, 80, 40), QColor(0, 0, 200));
  painter.fillRect(QRect(20, 20, 20, 20), QColor(100, 100, 100));
  painter.fillRect(QRect(50, 20, 20, 20), QColor(150, 150, 150));
  painter.end();
  skin.background = FilledImage(100, 60, kBackground);
  // The hexadecimal colours repeat the fills above: 0xc8 is (0,0,200), 0x646464 is 100 in each
  // channel and 0x969696 is 150.
  skin.description =
      "<xml><group id=\"dialbuttons\"><color>0xc8</color>"
      "<item id=\"key5\" action=\"button\"><color>0x646464</color><x>20</x><y>20</y>"
      "<attr>normal</attr><attr>hover</attr><image>default</image><himage>default</himage></item>"
      "<item id=\"key6\" action=\"button\"><color>0x969696</color><x>50</x><y>20</y>"
      "<attr>noaction</attr><image>default</image></item>"
      "</group></xml>";
  // The last two digits of a member name are the element's id, 05 or 06. Key 6 has a picture here
  // on purpose of the test: when it turns out empty, the reason is the noaction attribute and not
  // an absent file.
  skin.members = {{"qvin_action0105.gif", GifFromImage(FilledImage(20, 20, kPressedRed))},
                  {"qvin_hover0105.gif", GifFromImage(FilledImage(20, 20, kHoverGreen))},
                  {"qvin_action0106.gif", GifFromImage(FilledImage(20, 20, kPressedRed))}};
  return skin;
}

// Paints the whole skin into a new image on each call, so the pixel reflects the state at that
// moment. The image starts out null and Paint has to give it its size.
QRgb PaintedAt(SkinDescription& skin, int x, int y) {
  QImage image;
  skin.Paint(image);
  return image.pixel(x, y);
}

// Declaration order matters: the window and recorder come before the skin and outlive it, and the
// skin reference can only be bound once loaded has been built.
class ButtonTracking : public ::testing::Test {
 protected:
  FakeSkinWindow window;
  MessageRecorder recorder;
  LoadedSkin loaded{ButtonSkin().Build()};
  SkinDescription& skin = loaded.skin();
};

TEST_F(ButtonTracking, DragOutAndBackInShowsPressedAgainAndClicksOnRelease) {
  ASSERT_EQ(loaded.loadResult(), 1);
  EXPECT_TRUE(skin.OnLButtonDown(30, 30));
  EXPECT_TRUE(window.captured);
  EXPECT_EQ(PaintedAt(skin, 30, 30), kPressedRed);
  // The point (80,55) lies outside the key and also below the group's area, which ends at y 49.
  skin.OnMouseMove(80, 55);  // out
  EXPECT_EQ(PaintedAt(skin, 30, 30), kBackground);
  EXPECT_EQ(window.cursor, SkinCursor::Arrow);
  skin.OnMouseMove(25, 25);  // back in
  EXPECT_EQ(PaintedAt(skin, 30, 30), kPressedRed);
  EXPECT_EQ(window.cursor, SkinCursor::Hand);
  // Neither the press nor the way back in counts as a click; only the release sends it.
  EXPECT_TRUE(recorder.Only(kElementClicked).empty());
  skin.OnLButtonUp(25, 25);
  EXPECT_FALSE(window.captured);
  EXPECT_EQ(ActiveSkinTracker(), nullptr);
  const auto clicks = recorder.Only(kElementClicked);
  ASSERT_EQ(clicks.size(), 1u);
  // A click carries the address of the element in wParam, which is how the receiver knows the key.
  EXPECT_EQ(clicks[0].wParam,
            reinterpret_cast<std::uintptr_t>(skin.FindElement(kGroupDialButtons, 5)));
  EXPECT_EQ(PaintedAt(skin, 30, 30), kBackground);  // released
}

// The release still ends the tracking, but with the pointer outside the key no click follows.
TEST_F(ButtonTracking, ReleaseOutsideSendsNothing) {
  skin.OnLButtonDown(30, 30);
  skin.OnMouseMove(5, 5);
  skin.OnLButtonUp(5, 5);
  EXPECT_EQ(ActiveSkinTracker(), nullptr);
  EXPECT_TRUE(recorder.Only(kElementClicked).empty());
}

TEST_F(ButtonTracking, HoverShowsTheHoverImageUntilThePointerLeaves) {
  EXPECT_TRUE(skin.OnMouseMove(30, 30));
  // Hovering uses a tracker as well, although no button is held down.
  EXPECT_NE(ActiveSkinTracker(), nullptr);
  EXPECT_EQ(PaintedAt(skin, 30, 30), kHoverGreen);
  skin.OnMouseMove(31, 31);
  EXPECT_EQ(PaintedAt(skin, 30, 30), kHoverGreen);
  skin.OnMouseMove(5, 5);
  EXPECT_EQ(ActiveSkinTracker(), nullptr);
  EXPECT_EQ(PaintedAt(skin, 30, 30), kBackground);
  // Leaving the window ends hovering too.
  skin.OnMouseMove(30, 30);
  skin.OnMouseLeave();
  EXPECT_EQ(ActiveSkinTracker(), nullptr);
  EXPECT_TRUE(recorder.Only(kElementClicked).empty());
}

// The press takes over from the hover. A hover ends as soon as the pointer leaves, but a press
// lasts until the release, so going out and coming back still gives one click.
TEST_F(ButtonTracking, PressDuringHoverBecomesAPressThatClicks) {
  skin.OnMouseMove(30, 30);
  skin.OnLButtonDown(30, 30);
  EXPECT_EQ(PaintedAt(skin, 30, 30), kPressedRed);
  skin.OnMouseMove(5, 5);  // a press does not end on leaving
  EXPECT_NE(ActiveSkinTracker(), nullptr);
  skin.OnMouseMove(30, 30);
  skin.OnLButtonUp(30, 30);
  EXPECT_EQ(recorder.Only(kElementClicked).size(), 1u);
}

// The character ends the tracking at once and gives up the capture, so the release that follows
// finds no press to complete.
TEST_F(ButtonTracking, TypedCharacterCancelsTheClickAndGoesToTheMainWindow) {
  skin.OnLButtonDown(30, 30);
  EXPECT_FALSE(skin.OnCharacter('7'));  // not consumed: the main window gets it
  EXPECT_EQ(ActiveSkinTracker(), nullptr);
  EXPECT_FALSE(window.captured);
  skin.OnLButtonUp(30, 30);
  EXPECT_TRUE(recorder.Only(kElementClicked).empty());
  // Without tracking, characters are the main window's.
  EXPECT_FALSE(skin.OnCharacter('8'));
}

TEST_F(ButtonTracking, NoActionButtonIsNeverHitEvenOverItsKeyColour) {
  // The point lies in the area keyed for key 6, so the noaction attribute alone is what keeps it
  // from being found.
  EXPECT_EQ(skin.FindElementAt(60, 30), nullptr);
  EXPECT_FALSE(skin.OnLButtonDown(60, 30));
  EXPECT_EQ(PaintedAt(skin, 60, 30), kBackground);
  // Its pressed image is not even loaded.
  auto* key6 = dynamic_cast<ButtonElement*>(skin.FindElement(kGroupDialButtons, 6));
  ASSERT_NE(key6, nullptr);
  EXPECT_TRUE(key6->pressedPicture().IsEmpty());
}

TEST_F(ButtonTracking, PressedImageSetsTheElementSizeAndLitDrawsIt) {
  auto* key5 = dynamic_cast<ButtonElement*>(skin.FindElement(kGroupDialButtons, 5));
  ASSERT_NE(key5, nullptr);
  // The description gives key 5 only a position; its width and height of 20 come from the picture.
  EXPECT_EQ(key5->Rect(), QRect(20, 20, 20, 20));
  key5->SetLit(true);
  // The rectangle covers 20 to 39 in both directions, so (39,39) is its last pixel and (40,40) the
  // first one outside.
  EXPECT_EQ(PaintedAt(skin, 39, 39), kPressedRed);
  EXPECT_EQ(PaintedAt(skin, 40, 40), kBackground);
  // Lighting the key has to ask the window for a repaint.
  EXPECT_FALSE(window.invalidated.empty());
}

// The main window replaces the whole skin while handling a click (a skin switch).
class SkinReplacer : public QObject {
 public:
  explicit SkinReplacer(std::unique_ptr<LoadedSkin>& skin) : skin_(skin) { SetMainWindow(this); }
  ~SkinReplacer() override { SetMainWindow(nullptr); }
  bool event(QEvent* event) override {
    // Window messages stop here whatever their number; all other events take the normal QObject
    // path.
    if (event->type() != WindowMessageEvent::eventType()) return QObject::event(event);
    if (static_cast<WindowMessageEvent*>(event)->message() == kElementClicked) {
      // The new skin is complete before the assignment destroys the old one, whose OnLButtonUp is
      // still running further up the stack. Code that sends the click must therefore not touch the
      // skin or the element afterwards.
      skin_ = std::make_unique<LoadedSkin>(ButtonSkin().Build());
      ++replaced;
    }
    return true;
  }
  int replaced = 0;

 private:
  // Refers to the test's own pointer, so the replacement is the skin the test sees next.
  std::unique_ptr<LoadedSkin>& skin_;
};

// Sends a click whose handler destroys the clicked skin. The raw pointer is of no use after the
// release, so the second click goes through the owning pointer, and the count of 2 shows that the
// new skin clicks too.
TEST(ButtonClick, HandlerMayReplaceTheSkinThatWasClicked) {
  FakeSkinWindow window;
  auto loaded = std::make_unique<LoadedSkin>(ButtonSkin().Build());
  SkinReplacer replacer(loaded);
  SkinDescription* clicked = &loaded->skin();
  clicked->OnLButtonDown(30, 30);
  clicked->OnLButtonUp(30, 30);  // the skin is gone when this returns
  EXPECT_EQ(replacer.replaced, 1);
  EXPECT_EQ(ActiveSkinTracker(), nullptr);
  EXPECT_FALSE(window.captured);
  // The new skin works as the old one did.
  loaded->skin().OnLButtonDown(30, 30);
  loaded->skin().OnLButtonUp(30, 30);
  EXPECT_EQ(replacer.replaced, 2);
}

// Destroying the skin in the middle of a press has to clear the active tracker and give back the
// capture; otherwise the tracker would refer to an element that no longer exists.
TEST(ButtonClick, SkinDestroyedWhileTrackingLeavesNoTracker) {
  FakeSkinWindow window;
  auto loaded = std::make_unique<LoadedSkin>(ButtonSkin().Build());
  loaded->skin().OnLButtonDown(30, 30);
  ASSERT_NE(ActiveSkinTracker(), nullptr);
  loaded.reset();
  EXPECT_EQ(ActiveSkinTracker(), nullptr);
  EXPECT_FALSE(window.captured);
}

// ---- text

int InkPixels(const QImage& image, const QRect& area) {
  // Counts the pixels that are not pure white, antialiased edges included. QRect's bottom and
  // right are the last row and column inside, hence the <= in both loops. The area must lie within
  // the image.
  int count = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (image.pixel(x, y) != 0xffffffffu) ++count;
  return count;
}

QImage DrawText(TextElement& text) {
  QImage image(300, 40, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  SkinCanvas canvas{painter};
  text.Draw(canvas);
  return image;
}

// Three checks together define the tail: it is the end of the number, it is narrower than 60
// pixels, and one more digit would reach 60 or more. So it is the longest ending that fits.
TEST(TextElement, LongNumberInASizedElementShowsItsLastDigits) {
  TextElement text(kGroupLcd, 3);
  text.setWidth(60);
  text.setHeight(14);
  text.SetText("12345678901234567890");
  const std::string tail = text.VisibleTail();
  ASSERT_FALSE(tail.empty());
  ASSERT_LT(tail.size(), 20u);
  EXPECT_EQ(std::string("12345678901234567890").substr(20 - tail.size()), tail);
  const QFontMetrics metrics(text.font());
  EXPECT_LT(metrics.horizontalAdvance(QString::fromStdString(tail)), 60);
  EXPECT_GE(metrics.horizontalAdvance(QString::fromStdString("12345678901234567890").right(
                static_cast<int>(tail.size()) + 1)),
            60);
}

TEST(TextElement, OnlyAWidthLimitsTheText) {
  TextElement text(kGroupLcd, 1);
  text.setHeight(14);  // a height alone: the whole text shows
  text.SetText("Ready to call");
  EXPECT_EQ(text.VisibleTail(), "Ready to call");
  // No character fits into one pixel, so the result is empty and not a cut digit.
  text.setWidth(1);
  EXPECT_EQ(text.VisibleTail(), "");
}

// The same text is drawn twice, once split into label and value and once in a single weight, and
// the amount of ink in the label shows which is bolder. Each label is measured in its own font,
// because the semi-bold one may be wider.
TEST(TextElement, LabelAndSeparatorAreSemiBoldTheValueNormal) {
  TextElement labelled(kGroupAccountInfo, 5);
  labelled.setX(10);
  labelled.SetText("USER NAME : alice");
  const QImage drawn = DrawText(labelled);

  TextElement plain(kGroupAccountInfo, 5);
  plain.setX(10);
  plain.SetText("USER NAME : alice");
  plain.setWidth(1000);  // a sized element never splits the label
  const QImage normal = DrawText(plain);

  const QFont bold = SkinFont(FontPixelHeight(kFontMedium), kFontWeightSemiBold);
  const int labelWidth = QFontMetrics(bold).horizontalAdvance("USER NAME : ");
  const int normalLabelWidth = QFontMetrics(plain.font()).horizontalAdvance("USER NAME : ");
  EXPECT_GT(InkPixels(drawn, QRect(10, 0, labelWidth, 40)),
            InkPixels(normal, QRect(10, 0, normalLabelWidth, 40)));
  // The value follows the semi-bold label in the normal weight.
  TextElement value(kGroupAccountInfo, 5);
  value.setX(10 + labelWidth);
  value.SetText("alice");
  const QImage valueOnly = DrawText(value);
  // The value drawn alone starts where the bold label ends, so the two images must agree pixel for
  // pixel in this area.
  const QRect valueArea(10 + labelWidth, 0, 60, 40);
  EXPECT_EQ(drawn.copy(valueArea), valueOnly.copy(valueArea));
}

TEST(TextElement, AlignmentIsRelativeToTheReferencePoint) {
  struct Case {
    int align;
    int expectedLeftOfX;  // 1: text lies left of x, 0: centred on it, -1: right of it
  } cases[] = {{kAlignLeft, -1}, {kAlignRight, 1}, {kAlignCenter, 0}, {0, -1}};
  for (const Case& c : cases) {
    TextElement text(kGroupLcd, 0);
    text.setX(150);
    text.SetAlign(c.align);
    text.SetText("8888");
    const QImage image = DrawText(text);
    // The reference point 150 is the middle of the image, so the ink in each half tells on which
    // side of x the text lies.
    const int left = InkPixels(image, QRect(0, 0, 150, 40));
    const int right = InkPixels(image, QRect(150, 0, 150, 40));
    if (c.expectedLeftOfX < 0) {
      EXPECT_EQ(left, 0) << c.align;
    } else if (c.expectedLeftOfX > 0) {
      EXPECT_EQ(right, 0) << c.align;
    } else {
      EXPECT_TRUE(left > 0 && right > 0) << c.align;
    }
  }
}

// ---- lcd group

TEST(LcdGroup, BlinkShowsNothingFirstThenTheText) {
  // The blink phase is static and outlasts any one group. Without the reset, earlier calls would
  // decide whether the first blinking time is shown or blank.
  LcdGroup::ResetBlinkPhase();
  LcdGroup lcd;
  lcd.AddElement(std::make_unique<TextElement>(kGroupLcd, LcdGroup::kTime));
  auto* time = static_cast<TextElement*>(lcd.FindElement(LcdGroup::kTime));
  lcd.SetTime("12:00", true);
  EXPECT_EQ(time->text(), "");
  lcd.SetTime("12:00", true);
  EXPECT_EQ(time->text(), "12:00");
  // Without blinking the time shows whatever the phase is.
  lcd.SetTime("12:01", false);
  EXPECT_EQ(time->text(), "12:01");
}

TEST(LcdGroup, NumberKeepsTwentyDigitsEvenWithoutAPhoneNumberElement) {
  LcdGroup lcd;
  // The digits run from 0 to 9 twice and the twenty-first, another 0, is dropped. Deleting one
  // then removes the 9, which shows that the extra digit was not kept anywhere.
  for (int i = 0; i < 21; ++i) lcd.AppendDigit(static_cast<char>('0' + i % 10));
  EXPECT_EQ(lcd.value().Number(), "01234567890123456789");
  lcd.DeleteLastDigit();
  EXPECT_EQ(lcd.value().Number(), "0123456789012345678");
}

TEST(LcdGroup, MessagesWithoutASecondTextClearMessageTwo) {
  LcdGroup lcd;
  lcd.AddElement(std::make_unique<TextElement>(kGroupLcd, LcdGroup::kMessage1));
  lcd.AddElement(std::make_unique<TextElement>(kGroupLcd, LcdGroup::kMessage2));
  lcd.SetMessages("one", "two");
  // No second text means that the old one is wiped, not left standing: "two" must disappear.
  lcd.SetMessages("first", std::nullopt);
  EXPECT_EQ(static_cast<TextElement*>(lcd.FindElement(1))->text(), "first");
  EXPECT_EQ(static_cast<TextElement*>(lcd.FindElement(2))->text(), "");
}

TEST(AccountInfoGroup, PanelTextsAreLabelSeparatorValueAndStartHidden) {
  AccountInfoGroup panel;
  EXPECT_FALSE(panel.visible());
  // Each id read below needs its element first, because the lambda follows the pointer that
  // FindElement returns.
  for (int id = 0; id <= 5; ++id)
    panel.AddElement(std::make_unique<TextElement>(kGroupAccountInfo, id));
  panel.SetAccountPanel("alice", "Gold", "10 min", "US", "UK");
  auto text = [&](int id) { return static_cast<TextElement*>(panel.FindElement(id))->text(); };
  EXPECT_EQ(text(AccountInfoGroup::kUser), "USER NAME : alice");
  EXPECT_EQ(text(AccountInfoGroup::kCallPlan), "CALLING PLAN : Gold");
  EXPECT_EQ(text(AccountInfoGroup::kMaxCallLength), "TIME AVAILABLE : 10 min");
  EXPECT_EQ(text(AccountInfoGroup::kBalance), "");  // not set by this operation
}

}  // namespace
}  // namespace qv
