// The record window offscreen: inert without the recording engine, recording only during a
// connected call, stopped when the call ends.
#include "dialogs/record_window.h"

#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QPushButton>
#include <string>
#include <vector>

#include "qt_application_environment.h"

namespace qv {
namespace {

struct ScriptedRecording : RecordingControl {
  int state = 1;
  std::vector<std::string> calls;
  int CallState() override { return state; }
  void StartRecording() override { calls.push_back("start"); }
  void StopRecording() override { calls.push_back("stop"); }
};

QPushButton* Button(RecordWindow& window) {
  return window.findChild<QPushButton*>(QString::number(RecordWindow::kRecordButton));
}

TEST(RecordWindow, OtherEngineGenerationsGetAnInertWindow) {
  ScriptedRecording engine;
  engine.state = 4;
  RecordWindow window(400, engine);
  EXPECT_TRUE(window.inert());
  EXPECT_EQ(Button(window), nullptr);
  window.CallConnected();
  EXPECT_FALSE(window.isVisible());
  window.Toggle();
  EXPECT_TRUE(engine.calls.empty());
}

TEST(RecordWindow, RecordsOnlyDuringAConnectedCall) {
  ScriptedRecording engine;
  RecordWindow window(kRecordingEngineGeneration, engine);
  ASSERT_NE(Button(window), nullptr);
  Button(window)->click();  // idle
  EXPECT_TRUE(engine.calls.empty());

  engine.state = 4;
  window.CallConnected();
  EXPECT_TRUE(window.isVisible());
  Button(window)->click();
  EXPECT_TRUE(window.recording());
  EXPECT_EQ(Button(window)->text().toStdString(), "Stop");
  Button(window)->click();
  EXPECT_EQ(engine.calls, (std::vector<std::string>{"start", "stop"}));
  EXPECT_EQ(Button(window)->text().toStdString(), "Record");
}

TEST(RecordWindow, ACallThatEndsWhileRecordingStopsTheRecording) {
  ScriptedRecording engine;
  RecordWindow window(kRecordingEngineGeneration, engine);
  engine.state = 4;
  window.CallConnected();
  Button(window)->click();
  engine.state = 5;
  window.CallOver();
  EXPECT_FALSE(window.isVisible());
  EXPECT_FALSE(window.recording());
  EXPECT_EQ(Button(window)->text().toStdString(), "Record");

  engine.state = 4;  // the next call: the first press starts a new recording
  window.CallConnected();
  Button(window)->click();
  EXPECT_EQ(engine.calls, (std::vector<std::string>{"start", "stop", "start"}));
}

TEST(RecordWindow, DragsFromAnywhere) {
  ScriptedRecording engine;
  RecordWindow window(kRecordingEngineGeneration, engine);
  window.ShowWindow();
  window.move(100, 100);
  QPoint start = window.frameGeometry().topLeft();
  QPointF inside(5, 5);
  QPointF global = QPointF(window.mapToGlobal(QPoint(5, 5)));
  QMouseEvent press(QEvent::MouseButtonPress, inside, global, Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(&window, &press);
  QMouseEvent drag(QEvent::MouseMove, inside, global + QPointF(40, 30), Qt::NoButton,
                   Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&window, &drag);
  EXPECT_EQ(window.frameGeometry().topLeft(), start + QPoint(40, 30));
}

}  // namespace
}  // namespace qv
