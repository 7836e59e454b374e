// record_window.cpp  start and stop recording; the window drags from anywhere.
#include "dialogs/record_window.h"

#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv {
namespace {

// Records a connected call on request and then tells the user which file it went to. Toggle starts
// a recording, and StopIfRecording ends it for the button, HideWindow and CallOver alike, then has
// ShowSavedRecording look for the file. CallConnected and CallOver bring the window up and take it
// down around a call, with callOver_ marking when the last note may go. The engine generation
// decides at construction whether the window works at all.
constexpr int kConnectedState = 4;
constexpr int kIndicatorSize = 24;
constexpr int kNoteWidth = 300;
// File times can be coarser than a second.
constexpr int kTimeSlackSeconds = 2;

// The newest file of `folder` written since `since`; empty when there is none.
QString NewestFileSince(const QString& folder, const QDateTime& since) {
  // QDir::Time puts the newest file first, so if the first entry is too old, the rest are too.
  const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files, QDir::Time);
  if (files.isEmpty() || files.first().lastModified() < since) return {};
  return files.first().absoluteFilePath();
}

}  // namespace

RecordWindow::RecordWindow(int engineGeneration, RecordingControl& control, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint), control_(control) {
  inert_ = engineGeneration != kRecordingEngineGeneration;
  // The widget pointers stay null from here on, so a public method that uses them must test inert_
  // first.
  if (inert_) return;
  setWindowTitle(tr("Record"));
  animation_ = new QLabel(this);
  animation_->setObjectName(QString::number(kAnimation));
  animation_->setFixedSize(kIndicatorSize, kIndicatorSize);
  animation_->setAlignment(Qt::AlignCenter);
  animation_->setAccessibleName(tr("Recording indicator"));
  button_ = new QPushButton(tr("Record"), this);
  button_->setObjectName(QString::number(kRecordButton));
  connect(button_, &QPushButton::clicked, this, &RecordWindow::Toggle);
  savedNote_ = new QLabel(this);
  savedNote_->setObjectName(kSavedNoteName);
  savedNote_->setWordWrap(true);
  savedNote_->setFixedWidth(kNoteWidth);
  savedNote_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  savedNote_->setAccessibleName(tr("Saved recording"));
  openFolder_ = new QPushButton(tr("Open Folder"), this);
  openFolder_->setObjectName(kOpenFolderName);
  connect(openFolder_, &QPushButton::clicked, this,
          [this] { control_.OpenFolder(control_.RecordingsFolder()); });
  auto* column = new QVBoxLayout(this);
  column->setSizeConstraint(QLayout::SetFixedSize);
  auto* row = new QHBoxLayout;
  row->addWidget(animation_);
  row->addWidget(button_);
  column->addLayout(row);
  column->addWidget(savedNote_);
  column->addWidget(openFolder_, 0, Qt::AlignRight);
  ClearSavedRecording();
  ShowRecording(false);
  adjustSize();
}

void RecordWindow::ClearSavedRecording() {
  lastRecording_.clear();
  savedNote_->clear();
  savedNote_->hide();
  openFolder_->hide();
}

void RecordWindow::ShowSavedRecording() {
  const QString folder = QString::fromStdString(control_.RecordingsFolder());
  // The slack lets in a file whose stamp was rounded down: with a start at 12:00:05.4 the limit is
  // 12:00:03.4, so a file stamped 12:00:04 still counts, though it seems older than the recording.
  lastRecording_ = NewestFileSince(folder, recordingStarted_.addSecs(-kTimeSlackSeconds));
  const QString shownFolder = QDir::toNativeSeparators(folder);
  if (lastRecording_.isEmpty()) {
    savedNote_->setText(tr("No recording was found in %1.").arg(shownFolder));
  } else {
    // Both values go into one arg() call, so a "%2" inside a file name is not taken for a
    // placeholder.
    savedNote_->setText(
        tr("Saved as %1\nin %2").arg(QFileInfo(lastRecording_).fileName(), shownFolder));
  }
  savedNote_->setToolTip(lastRecording_.isEmpty() ? shownFolder
                                                  : QDir::toNativeSeparators(lastRecording_));
  savedNote_->show();
  openFolder_->show();
  adjustSize();
}

void RecordWindow::ShowRecording(bool on) {
  // The indicator: a red dot while recording, a grey one otherwise.
  animation_->setText(QString::fromUtf8("\u25CF"));
  animation_->setStyleSheet(on ? "color: #d01010;" : "color: #909090;");
  button_->setText(on ? tr("Stop") : tr("Record"));
}

void RecordWindow::ShowWindow() {
  if (inert_) return;
  // Qt hides a window when its flags change, so show() has to come after this.
  setWindowFlag(Qt::WindowStaysOnTopHint, true);
  show();
  raise();
}

void RecordWindow::HideWindow() {
  if (inert_) return;
  hide();
  // This fills in the note of the hidden window without bringing it back; the note is there at the
  // next ShowWindow unless a new call clears it.
  StopIfRecording();
}

void RecordWindow::CallConnected() {
  if (inert_) return;
  if (callOver_) ClearSavedRecording();  // a new call: the last one's note has been seen
  callOver_ = false;
  ShowWindow();
}

void RecordWindow::CallOver() {
  if (inert_) return;
  callOver_ = true;
  StopIfRecording();
  // isHidden() tells whether the note itself was hidden, not whether the window is. A note from a
  // recording stopped earlier in the call therefore also keeps the window up.
  if (savedNote_->isHidden()) hide();
}

void RecordWindow::StopIfRecording() {
  if (!recording_) return;
  control_.StopRecording();
  recording_ = false;
  ShowRecording(false);
  ShowSavedRecording();
}

void RecordWindow::Toggle() {
  if (inert_) return;
  if (recording_) {
    StopIfRecording();
    return;
  }
  if (control_.CallState() != kConnectedState) return;
  // Taken before the engine starts, so that the new file cannot be older than this time by more
  // than rounding.
  recordingStarted_ = QDateTime::currentDateTime();
  control_.StartRecording();
  recording_ = true;
  ShowRecording(true);
}

void RecordWindow::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    dragging_ = true;
    // move() places the frame, so the offset is measured from the frame's corner. With the corner
    // at (100, 50) and a press at (130, 70) it is (30, 20); dragging to (200, 90) moves the corner
    // to (170, 70).
    dragOffset_ = event->globalPosition().toPoint() - frameGeometry().topLeft();
  }
  QDialog::mousePressEvent(event);
}

void RecordWindow::mouseMoveEvent(QMouseEvent* event) {
  if (dragging_ && (event->buttons() & Qt::LeftButton)) {
    move(event->globalPosition().toPoint() - dragOffset_);
  }
  QDialog::mouseMoveEvent(event);
}

void RecordWindow::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) dragging_ = false;
  QDialog::mouseReleaseEvent(event);
}

void RecordWindow::changeEvent(QEvent* event) {
  if (event->type() == QEvent::PaletteChange) update();
  QDialog::changeEvent(event);
}

}  // namespace qv
