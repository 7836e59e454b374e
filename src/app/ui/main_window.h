// main_window.h  the program's main window: titled "QuorvinKestivane", run until it ends, its
// whole surface drawn by the skin. The controller decides; this only hosts and routes.
#pragma once

#include <QBasicTimer>
#include <QDialog>
#include <memory>

#include "app/application.h"
#include "app/main_window_controller.h"
#include "dialogs/settings_page_parts.h"

namespace qv {

class CSystemTray;
class DBusNotifications;
class IncomingCallNotice;
class MainWindowControl;
class RecordWindow;
class CPropertyFrame;
class RecordingControl;
class SkinHostWidget;
class SkinTooltipWindow;

// What the main window is built from; the parts outlive it.
struct MainWindowDependencies {
  const Profile& profile;
  CallEngine& callEngine;
  MainWindowEngine& engine;
  RecordingControl& recording;
  MessageBoxes& boxes;
  AccountPages& pages;
  DesktopShell& shell;
  CallPrompts& prompts;
  CallReportEnvironment reportEnvironment;
  ClientEnvironment clientEnvironment;
  int engineGeneration = 0;
  CallLists lists;
  // What the settings sheet needs of the session; the window adds its own parts.
  SettingsPageParts settings;
};

class MainWindow : public QDialog, public MainWindowHost {
  Q_OBJECT
 public:
  explicit MainWindow(const MainWindowDependencies& parts, QWidget* parent = nullptr);
  ~MainWindow() override;

  MainWindowController& controller() { return *controller_; }

  // MainWindowHost
  void CloseWindow() override;
  void Minimise() override;
  void HideWindow() override;
  void ShowNormal() override;
  void BringToFront() override;
  void SetLanguagePacks(LanguagePackManager* languages) { controller_->SetLanguagePacks(languages); }
  void AttachSkin(SkinDescription* skin, bool topmost) override;
  void RepaintAll() override;
  void StartClockTimer() override;
  void StopClockTimer() override;
  void SetWaitCursor(bool wait) override;
  void WaitPumping(int milliseconds) override;
  void ShowTooltip(const std::string& text) override;
  void HideTooltip() override;
  void ShowRecordWindow(bool show) override;
  void OpenSettings(int page) override;
  void CreateTrayIcon() override;
  void PostMessage(unsigned message, std::uintptr_t wParam, std::intptr_t lParam) override;
  bool PromptOpen() override;

 protected:
  bool event(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;
  void timerEvent(QTimerEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  // Escape never closes the window.
  void reject() override {}

 private:
  void KeepOnScreen();
  void SetTopmost(bool topmost);

  SkinHostWidget* host_ = nullptr;
  std::unique_ptr<SkinTooltipWindow> tooltip_;
  std::unique_ptr<CSystemTray> tray_;
  std::unique_ptr<RecordWindow> record_;
  std::unique_ptr<MainWindowController> controller_;
  std::unique_ptr<MainWindowControl> control_;
  SettingsPageParts settingsParts_;
  std::unique_ptr<CPropertyFrame> settings_;
  std::unique_ptr<DBusNotifications> notifications_;
  std::unique_ptr<IncomingCallNotice> incomingNotice_;
  QBasicTimer clockTimer_;
  QBasicTimer tooltipTimer_;
  bool opened_ = false;
  bool closing_ = false;
};

}  // namespace qv
