// main_window.cpp  a frameless window the skin shapes; messages, timers and keys go to the
// controller.
#include "app/ui/main_window.h"

#include <QApplication>
#include <algorithm>
#include <QCloseEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QWindowStateChangeEvent>

#include "app/ui/main_window_control.h"
#include "base/string_table.h"
#include "base/wait_pumping.h"
#include "calling/incoming_call_notice.h"
#include "dialogs/record_window.h"
#include "dialogs/settings_sheet.h"
#include "platform/control_socket.h"
#include "platform/dbus/dbus_notifications.h"
#include "platform/widgets/program_icon.h"
#include "platform/widgets/prompt_owner.h"
#include "platform/widgets/system_tray.h"
#include "platform/window_messages.h"
#include "skin/skin_description.h"
#include "skin/widgets/skin_host_widget.h"
#include "skin/widgets/skin_tooltip_window.h"

namespace qv {
namespace {

constexpr int kClockPeriodMs = 1000;
constexpr int kTooltipPeriodMs = 1000;
// The tray notification's callback message (any number unique to the main window).
constexpr unsigned kTrayNotification = 0x8101;

}  // namespace

MainWindow::MainWindow(const MainWindowDependencies& parts, QWidget* parent) : QDialog(parent) {
  setWindowTitle(QString::fromStdString(LoadString(3)));
  setObjectName("TorvikDlg");
  setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinimizeButtonHint);
  setWindowIcon(ProgramIcon());
  // A Wayland compositor takes the mask as the input region only; what lies outside the
  // skin's shape shows the desktop only when it is left transparent.
  if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
    setAttribute(Qt::WA_TranslucentBackground);
  host_ = new SkinHostWidget(this);
  host_->onCharacter = [this](char c) { controller_->OnCharacter(c); };
  host_->onPointerOffElements = [this] { controller_->OnTooltipTimer(); };
  SetSkinWindow(host_);
  tooltip_ = std::make_unique<SkinTooltipWindow>(this);
  if (parts.engineGeneration == kRecordingEngineGeneration)
    record_ = std::make_unique<RecordWindow>(parts.engineGeneration, parts.recording, this);
  controller_ = std::make_unique<MainWindowController>(MainWindowParts{
      parts.profile, parts.callEngine, parts.engine, parts.boxes, parts.pages, parts.shell,
      parts.prompts, *this, parts.reportEnvironment, parts.clientEnvironment,
      parts.lists.redialList, parts.lists.callHistory});
  // Other programs (a manager, click-to-dial, pack installers) reach the window here.
  control_ = std::make_unique<MainWindowControl>(ProcessControlChannel(), *controller_, *this);
  settingsParts_ = parts.settings;
  settingsParts_.shell = &parts.shell;
  // A call that rings while the window is out of sight is also shown as a desktop notice.
  notifications_ = std::make_unique<DBusNotifications>();
  CallPrompts* prompts = &parts.prompts;
  incomingNotice_ = std::make_unique<IncomingCallNotice>(
      *notifications_, [this] { return isVisible() && !isMinimized(); },
      [prompts](IncomingAnswer answer) { prompts->AnswerOpenQuestion(answer); });
  controller_->calls().SetIncomingCallNotice(incomingNotice_.get());
  resize(320, 480);
}

MainWindow::~MainWindow() {
  controller_->calls().SetIncomingCallNotice(nullptr);
  incomingNotice_.reset();
  control_.reset();
  controller_->Close();
  tray_.reset();
  if (CurrentSkinWindow() == host_) SetSkinWindow(nullptr);
}

void MainWindow::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A dialog centres itself at every show until something moves it; the window's first
  // place is its place from then on, so coming back from the tray keeps where it was (it
  // is sized to the skin only after that first centring).
  setAttribute(Qt::WA_Moved);
  if (opened_) return;
  opened_ = true;
  controller_->Open();
  KeepOnScreen();
  control_->WindowUp();
}

// The first place was chosen for the size before the skin's; a skin taller or wider than
// the room left below and beside that place would hang off the screen's edge.
void MainWindow::KeepOnScreen() {
  const QScreen* screen = this->screen();
  if (!screen) return;
  const QRect room = screen->availableGeometry();
  const QRect frame = frameGeometry();
  QPoint place = frame.topLeft();
  if (frame.right() > room.right()) place.setX(room.right() - frame.width() + 1);
  if (frame.bottom() > room.bottom()) place.setY(room.bottom() - frame.height() + 1);
  place.setX(std::max(place.x(), room.left()));
  place.setY(std::max(place.y(), room.top()));
  if (place != frame.topLeft()) move(place);
}

bool MainWindow::event(QEvent* event) {
  if (event->type() == WindowMessageEvent::eventType()) {
    auto* message = static_cast<WindowMessageEvent*>(event);
    controller_->HandleMessage(message->message(), message->wParam(), message->lParam());
    return true;
  }
  return QDialog::event(event);
}

void MainWindow::changeEvent(QEvent* event) {
  if (event->type() == QEvent::WindowStateChange) {
    if (isMinimized()) controller_->OnMinimised();
    else controller_->OnRestored();
  }
  QDialog::changeEvent(event);
}

void MainWindow::timerEvent(QTimerEvent* event) {
  if (event->timerId() == clockTimer_.timerId()) {
    controller_->OnClockTimer();
  } else if (event->timerId() == tooltipTimer_.timerId()) {
    tooltipTimer_.stop();
    controller_->OnTooltipTimer();
  } else {
    QDialog::timerEvent(event);
  }
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
  const QString text = event->text();
  char c = 0;
  if (event->key() == Qt::Key_Backspace) c = '\b';
  else if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) c = '\r';
  else if (event->key() == Qt::Key_Escape) c = 0x1b;
  else if (text.size() == 1 && text[0].unicode() < 0x80) c = static_cast<char>(text[0].unicode());
  if (c && controller_->OnCharacter(c)) return;
  QDialog::keyPressEvent(event);
}

void MainWindow::closeEvent(QCloseEvent* event) {
  // The window manager's close asks as the Exit command does; the controller closes.
  event->ignore();
  if (!closing_) controller_->OnCommand(kCommandExit);
}

void MainWindow::CloseWindow() {
  closing_ = true;
  clockTimer_.stop();
  tooltipTimer_.stop();
  if (record_) record_->HideWindow();
  QDialog::done(QDialog::Accepted);
}

// Not showMinimized(): it shows the window again after the state change, which would undo
// the hide that "ICON HIDE" asks for there.
void MainWindow::Minimise() {
  setWindowState((windowState() & ~Qt::WindowActive) | Qt::WindowMinimized);
}

// Hidden only while a tray icon can bring it back; a desktop without a notification area
// (most Wayland compositors) keeps it minimised, where the desktop's own task list has it.
void MainWindow::HideWindow() {
  if (tray_ && tray_->iconAdded()) hide();
  else if (!isMinimized()) Minimise();
}

void MainWindow::ShowNormal() {
  showNormal();
  show();
}

void MainWindow::BringToFront() {
  setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
  showNormal();
  // Prompts open on the window come along and keep the focus.
  RaiseWithOwnedWindows(*this);
}

void MainWindow::AttachSkin(SkinDescription* skin, bool topmost) {
  setWindowFlag(Qt::WindowStaysOnTopHint, topmost);
  host_->SetSkin(skin);
  if (skin) {
    host_->move(0, 0);
    setFixedSize(skin->width(), skin->height());
    host_->ApplyShape();
  }
  if (isHidden() && opened_) show();
}

void MainWindow::RepaintAll() { host_->InvalidateAll(); }

void MainWindow::StartClockTimer() { clockTimer_.start(kClockPeriodMs, this); }

void MainWindow::StopClockTimer() { clockTimer_.stop(); }

void MainWindow::SetWaitCursor(bool wait) {
  if (wait) QApplication::setOverrideCursor(Qt::WaitCursor);
  else QApplication::restoreOverrideCursor();
}

void MainWindow::WaitPumping(int milliseconds) { WaitPumpingMessages(milliseconds); }

void MainWindow::ShowTooltip(const std::string& text) {
  // The tip is a window of its own: it is placed in screen coordinates, by the pointer.
  const QPoint at = QCursor::pos();
  tooltip_->ShowText(at.x(), at.y(), text);
  tooltip_->ShowTip();
  if (!tooltipTimer_.isActive()) tooltipTimer_.start(kTooltipPeriodMs, this);
}

void MainWindow::HideTooltip() {
  tooltipTimer_.stop();
  tooltip_->HideTip();
}

void MainWindow::ShowRecordWindow(bool show) {
  if (!record_) return;
  // Beside the main window, never over its keys.
  if (show) record_->move(frameGeometry().topRight() + QPoint(8, 40));
  if (show) record_->CallConnected();
  else record_->CallOver();
}

// Created once, owned by the main window, kept until the window ends.
void MainWindow::OpenSettings(int page) {
  if (!settings_ && settingsParts_.profile) {
    SettingsPageParts parts = settingsParts_;
    parts.postToMainWindow = [this](unsigned message, std::uintptr_t wParam, std::intptr_t lParam) {
      PostMessage(message, wParam, lParam);
    };
    parts.setMainWindowTopmost = [this](bool topmost) { SetTopmost(topmost); };
    parts.redialList = &controller_->redialList();
    parts.callHistory = &controller_->callHistory();
    parts.setRemainingRedials = [this](int retries) { controller_->calls().SetDialRetries(retries); };
    settings_ = std::make_unique<CPropertyFrame>(parts, this);
  }
  if (settings_) settings_->ShowPage(page);
}

// Changing the flag makes a new native window: keep its place and bring it back.
void MainWindow::SetTopmost(bool topmost) {
  if (windowFlags().testFlag(Qt::WindowStaysOnTopHint) == topmost) return;
  const QPoint at = pos();
  const bool shown = isVisible();
  setWindowFlag(Qt::WindowStaysOnTopHint, topmost);
  move(at);
  if (shown) show();
}

void MainWindow::CreateTrayIcon() {
  tray_ = std::make_unique<CSystemTray>();
  tray_->Create(nullptr, kTrayNotification, QString::fromStdString(LoadString(3)), windowIcon(),
                kTrayMenuId);
}

void MainWindow::PostMessage(unsigned message, std::uintptr_t wParam, std::intptr_t lParam) {
  PostWindowMessage(this, message, wParam, lParam);
}

bool MainWindow::PromptOpen() {
  // The window itself may be the one running modally.
  const QWidget* modal = QApplication::activeModalWidget();
  return modal && modal != this;
}

}  // namespace qv
