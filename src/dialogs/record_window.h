// record_window.h  the small companion window for recording a connected call (template 167).
// Only the engine generation that can record gets one; with any other it stays inert.
#pragma once

#include <QDateTime>
#include <QDialog>
#include <QPoint>
#include <QString>
#include <string>

class QLabel;
class QPushButton;

namespace qv {

// The engine generation that records calls.
inline constexpr int kRecordingEngineGeneration = 500;

// What the window needs of the voice engine and the desktop.
class RecordingControl {
 public:
  virtual ~RecordingControl() = default;
  virtual int CallState() = 0;
  virtual void StartRecording() = 0;
  virtual void StopRecording() = 0;
  // The folder the engine records into.
  virtual std::string RecordingsFolder() = 0;
  // Shows a folder in the desktop's file manager.
  virtual void OpenFolder(const std::string& folder) = 0;
};

class RecordWindow : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kAnimation = 1173;
  static constexpr int kRecordButton = 1172;
  static constexpr const char* kSavedNoteName = "savedRecording";
  static constexpr const char* kOpenFolderName = "openRecordingsFolder";

  RecordWindow(int engineGeneration, RecordingControl& control, QWidget* parent = nullptr);

  bool inert() const { return inert_; }
  bool recording() const { return recording_; }
  // The file the last recording went to; empty before one, or when none was found.
  const QString& lastRecording() const { return lastRecording_; }

  // Above other windows and shown; nothing for an inert window.
  void ShowWindow();
  // Hidden; a running recording is stopped.
  void HideWindow();
  // The call logic: a call connected, a call ended. A call that was recorded leaves the
  // window up with the saved file named, so the user learns where it went.
  void CallConnected();
  void CallOver();

  // The button: stop a recording, or start one during a connected call.
  void Toggle();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void StopIfRecording();
  void ShowRecording(bool on);
  void ShowSavedRecording();
  void ClearSavedRecording();

  RecordingControl& control_;
  bool inert_ = true;
  bool recording_ = false;
  bool dragging_ = false;
  QPoint dragOffset_;
  bool callOver_ = true;
  QDateTime recordingStarted_;
  QString lastRecording_;
  QLabel* animation_ = nullptr;
  QPushButton* button_ = nullptr;
  QLabel* savedNote_ = nullptr;
  QPushButton* openFolder_ = nullptr;
};

}  // namespace qv
