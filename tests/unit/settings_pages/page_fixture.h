// page_fixture.h  what the settings page tests share: a working folder with the trace log
// on, a real profile on temporary files, and scripted message boxes and desktop shell.
#pragma once

#include <gtest/gtest.h>

#include <QWidget>
#include <string>
#include <vector>

#include "fixtures/trace_folder.h"
#include "platform/desktop_shell.h"
#include "platform/message_box.h"
#include "settings/profile.h"

namespace qv::testing_support {

class ScriptedBoxes : public MessageBoxes {
 public:
  MessageBoxAnswer Show(const std::string& text, const std::string& caption, MessageBoxButtons,
                        MessageBoxIcon) override {
    texts.push_back(text);
    captions.push_back(caption);
    return MessageBoxAnswer::Ok;
  }
  std::vector<std::string> texts;
  std::vector<std::string> captions;
};

class RecordingShell : public DesktopShell {
 public:
  bool OpenAddress(const std::string& address) override {
    opened.push_back(address);
    return true;
  }
  std::string RegisteredBrowserCommand() override { return {}; }
  bool StartProgram(const std::vector<std::string>&) override { return false; }
  std::vector<std::string> opened;
};

class PageFixture : public ::testing::Test {
 protected:
  TraceFolder folder;
  ProfileStore store{folder.path() + "/machine", folder.path() + "/user"};
  CredentialProtection protection = CredentialProtection::Unavailable();
  Profile profile{store, protection};
  ScriptedBoxes boxes;
  RecordingShell shell;

  // The control `id` of a page, as its object name.
  template <typename T>
  static T* Control(QWidget& page, int id) {
    T* control = page.findChild<T*>(QString::number(id));
    EXPECT_NE(control, nullptr) << "control " << id;
    return control;
  }
};

// Every text-showing control on screen that is smaller than its text needs: a line narrower
// than its text, a wrapped text lower than its lines.
std::vector<std::string> CutTexts(QWidget& window);

// Lays the page out at a sheet's size and, when QV_PAGE_SHOT_DIR is set, saves what it
// draws there as <name>.png. False when nothing could be drawn.
bool RenderPage(QWidget& page, const std::string& name);

}  // namespace qv::testing_support
