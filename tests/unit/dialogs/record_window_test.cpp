// The record window offscreen: inert without the recording engine, recording only during a
// connected call, stopped when the call ends, and telling where the recording went.
#include "dialogs/record_window.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "qt_application_environment.h"
#include "dialog_accessibility.h"

namespace qv {
namespace {

// Records like the engine: each start writes the next numbered file into the folder
// (made on the first recording), unless `writes` is off.
struct ScriptedRecording : RecordingControl {
  int state = 1;
  bool writes = true;
  int recordings = 0;
  QTemporaryDir home;
  std::string folder = home.filePath("My Recordings").toStdString();
  std::vector<std::string> calls;
  std::vector<std::string> opened;
  int CallState() override { return state; }
  void StartRecording() override {
    calls.push_back("start");
    if (!writes) return;
    QDir().mkpath(QString::fromStdString(folder));
    QFile file(QString::fromStdString(folder) + "/call-" + QString::number(++recordings) + ".wav");
    if (file.open(QIODevice::WriteOnly)) file.write("RIFF");
  }
  void StopRecording() override { calls.push_back("stop"); }
  std::string RecordingsFolder() override { return folder; }
  void OpenFolder(const std::string& path) override { opened.push_back(path); }
};

QPushButton* Button(RecordWindow& window) {
  return window.findChild<QPushButton*>(QString::number(RecordWindow::kRecordButton));
}
QLabel* SavedNote(RecordWindow& window) {
  return window.findChild<QLabel*>(RecordWindow::kSavedNoteName);
}
QPushButton* OpenFolder(RecordWindow& window) {
  return window.findChild<QPushButton*>(RecordWindow::kOpenFolderName);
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
  EXPECT_TRUE(window.isVisible()) << "stays up to say where the recording went";
  EXPECT_FALSE(window.recording());
  EXPECT_EQ(Button(window)->text().toStdString(), "Record");
  EXPECT_TRUE(SavedNote(window)->text().contains("call-1.wav"));

  engine.state = 4;  // the next call: the first press starts a new recording
  window.CallConnected();
  EXPECT_FALSE(SavedNote(window)->isVisibleTo(&window)) << "the last call's note has gone";
  Button(window)->click();
  EXPECT_EQ(engine.calls, (std::vector<std::string>{"start", "stop", "start"}));
}

TEST(RecordWindow, ACallNotRecordedLeavesNoWindowBehind) {
  ScriptedRecording engine;
  RecordWindow window(kRecordingEngineGeneration, engine);
  engine.state = 4;
  window.CallConnected();
  engine.state = 5;
  window.CallOver();
  EXPECT_FALSE(window.isVisible());
  EXPECT_TRUE(window.lastRecording().isEmpty());
}

TEST(RecordWindow, AfterARecordingItNamesTheFileAndOpensItsFolder) {
  struct Case {
    bool writes;
    const char* noteHas;
    const char* file;
  };
  const Case cases[] = {{true, "Saved as call-1.wav\nin ", "call-1.wav"},
                        {false, "No recording was found in ", ""}};
  for (const Case& c : cases) {
    ScriptedRecording engine;
    engine.writes = c.writes;
    RecordWindow window(kRecordingEngineGeneration, engine);
    engine.state = 4;
    window.CallConnected();
    EXPECT_FALSE(SavedNote(window)->isVisibleTo(&window));
    EXPECT_FALSE(OpenFolder(window)->isVisibleTo(&window));
    Button(window)->click();
    Button(window)->click();
    const QString note = SavedNote(window)->text();
    EXPECT_TRUE(SavedNote(window)->isVisibleTo(&window));
    EXPECT_TRUE(note.contains(c.noteHas)) << note.toStdString();
    EXPECT_TRUE(note.contains(QString::fromStdString(engine.folder))) << note.toStdString();
    EXPECT_EQ(QFileInfo(window.lastRecording()).fileName().toStdString(), c.file);
    ASSERT_TRUE(OpenFolder(window)->isVisibleTo(&window));
    OpenFolder(window)->click();
    EXPECT_EQ(engine.opened, std::vector<std::string>{engine.folder});
  }
}

TEST(RecordWindow, AnOlderFileInTheFolderIsNotTakenForTheNewRecording) {
  ScriptedRecording engine;
  engine.writes = false;
  QDir().mkpath(QString::fromStdString(engine.folder));
  QFile old(QString::fromStdString(engine.folder) + "/call-old.wav");
  ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  ASSERT_TRUE(old.setFileTime(QDateTime::currentDateTime().addSecs(-3600),
                              QFileDevice::FileModificationTime));
  old.close();
  RecordWindow window(kRecordingEngineGeneration, engine);
  engine.state = 4;
  window.CallConnected();
  Button(window)->click();
  Button(window)->click();
  EXPECT_TRUE(window.lastRecording().isEmpty());
  EXPECT_TRUE(SavedNote(window)->text().contains("No recording was found"));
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

TEST(RecordWindow, EveryControlIsNamed) {
  ScriptedRecording engine;
  RecordWindow window(kRecordingEngineGeneration, engine);
  EXPECT_TRUE(testing_support::UnnamedControls(window).empty());
}

}  // namespace
}  // namespace qv
