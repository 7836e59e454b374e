// record_window.cpp  start and stop recording; the window drags from anywhere.
#include "dialogs/record_window.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

namespace qv {
namespace {

constexpr int kConnectedState = 4;
constexpr int kIndicatorSize = 24;

}  // namespace

RecordWindow::RecordWindow(int engineGeneration, RecordingControl& control, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint), control_(control) {
  inert_ = engineGeneration != kRecordingEngineGeneration;
  if (inert_) return;
  setWindowTitle(tr("Record"));
  animation_ = new QLabel(this);
  animation_->setObjectName(QString::number(kAnimation));
  animation_->setFixedSize(kIndicatorSize, kIndicatorSize);
  animation_->setAlignment(Qt::AlignCenter);
  button_ = new QPushButton(tr("Record"), this);
  button_->setObjectName(QString::number(kRecordButton));
  connect(button_, &QPushButton::clicked, this, &RecordWindow::Toggle);
  auto* row = new QHBoxLayout(this);
  row->addWidget(animation_);
  row->addWidget(button_);
  ShowRecording(false);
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
  setWindowFlag(Qt::WindowStaysOnTopHint, true);
  show();
  raise();
}

void RecordWindow::HideWindow() {
  if (inert_) return;
  hide();
  StopIfRecording();
}

void RecordWindow::StopIfRecording() {
  if (!recording_) return;
  control_.StopRecording();
  recording_ = false;
  ShowRecording(false);
}

void RecordWindow::Toggle() {
  if (inert_) return;
  if (recording_) {
    StopIfRecording();
    return;
  }
  if (control_.CallState() != kConnectedState) return;
  control_.StartRecording();
  recording_ = true;
  ShowRecording(true);
}

void RecordWindow::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    dragging_ = true;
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
