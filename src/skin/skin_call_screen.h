// skin_call_screen.h  what a call shows, served by the current skin's groups.
#pragma once

#include <functional>

#include "calling/call_screen.h"

namespace qv {

class SkinDescription;

// Number operations go to the number entry group, or to the display when the skin has
// none; every element or group the skin lacks is skipped.
class SkinCallScreen : public CallScreen {
 public:
  // `currentSkin` gives the skin in use (none while a skin is being replaced);
  // `bringToFront` raises the main window.
  SkinCallScreen(std::function<SkinDescription*()> currentSkin, std::function<void()> bringToFront);

  void SetMessageIds(int first, int second) override;
  void SetMessages(const std::string& first, const std::string& second) override;
  void SetPhoneNumber(const std::string& text) override;
  void SetBalance(const std::string& text) override;
  bool GetDialledValue(DialNumber& value) override;
  void SetDialledValue(const DialNumber& value) override;
  void AppendDigit(char digit) override;
  void ClearNumber() override;
  void SetDialKeyFace(DialKeyFace face) override;
  void SetAccountPanel(const AccountPanelTexts& texts) override;
  void SetAccountPanelVisible(bool visible) override;
  void SetAdGroupVisible(bool visible) override;
  void TakeFocusFromElements() override;
  void FocusMainWindow() override;
  void BringToFront() override;

 private:
  std::function<SkinDescription*()> currentSkin_;
  std::function<void()> bringToFront_;
};

}  // namespace qv
