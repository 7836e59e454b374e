// skin_groups.h  the groups the main window talks to as units: the display (lcd), the
// number entry, the volume sliders, the account panel and the banner.
#pragma once

#include <optional>
#include <string>

#include "calling/dial_number.h"
#include "skin/skin_group.h"

namespace qv {

class TextElement;

// What the groups share: texts set by element id, then a repaint of the group's area.
class SpecialisedGroup : public SkinGroup {
 public:
  using SkinGroup::SkinGroup;

 protected:
  // Sets the text of the element with that id, when the skin has it.
  void ShowText(int elementId, const std::string& text);
  void InvalidateGroup() const;
};

// Display (0): time, message1, message2, phonenumber, indicator, balance.
class LcdGroup : public SpecialisedGroup {
 public:
  enum Element { kTime = 0, kMessage1 = 1, kMessage2 = 2, kPhoneNumber = 3, kIndicator = 4,
                 kBalance = 5 };
  LcdGroup() : SpecialisedGroup(0) {}

  void SetIndicator(int frame);
  void SetTime(const std::string& text, bool blink);
  void SetStatus(const std::string& text, int frame, const std::optional<std::string>& balance);
  void SetMessages(const std::optional<std::string>& first, const std::optional<std::string>& second);
  void SetMessageIds(int firstId, int secondId);
  void SetPhoneNumber(const std::string& text);
  void AppendDigit(char c);
  void SetValue(const DialNumber& value);
  void DeleteLastDigit();
  void ClearNumber();
  void SetBalance(const std::string& text);

  const DialNumber& value() const { return number_; }

  // The blink phase of the time text is process-wide; tests reset it.
  static void ResetBlinkPhase();

 private:
  void ShowNumber();
  DialNumber number_;
};

// Number entry (2): codeedit, codelist, numberedit, numberlist.
class NumberEntryGroup : public SpecialisedGroup {
 public:
  enum Element { kCodeEdit = 0, kCodeList = 1, kNumberEdit = 2, kNumberList = 3 };
  NumberEntryGroup();

  void TakeChosenCode();
  void TakeChosenNumber();
  void TypeCharacter(char c);
  void SetValue(const DialNumber& value);
  void DeleteLastDigit();
  void ClearNumber();
  void ReadCode();
  void ReadNumber();
  const DialNumber& GetValue() const { return number_; }
  std::string GetFullNumber() const;

 private:
  std::string ElementText(int elementId) const;
  DialNumber number_;
};

// Volume sliders (4): mic, spk.
class MediaGroup : public SpecialisedGroup {
 public:
  enum Element { kMicrophone = 0, kSpeaker = 1 };
  MediaGroup() : SpecialisedGroup(4) {}
  void SetMicrophoneLevel(int value);
  void SetSpeakerLevel(int value);
  // The slider's value, or none when the skin has no such slider.
  std::optional<int> MicrophoneLevel() const;
  std::optional<int> SpeakerLevel() const;
};

// Account panel (6), hidden until the main window shows it.
class AccountInfoGroup : public SpecialisedGroup {
 public:
  enum Element { kCallPlan = 0, kBalance = 1, kMaxCallLength = 2, kOrigin = 3, kDestination = 4,
                 kUser = 5 };
  AccountInfoGroup() : SpecialisedGroup(6) { setVisible(false); }
  void SetAccountPanel(const std::string& user, const std::string& plan,
                       const std::string& timeAvailable, const std::string& origin,
                       const std::string& destination);
};

// Banner (8): animations fed with banner images. The banner thread comes with the ads.
class AdGroup : public SpecialisedGroup {
 public:
  AdGroup() : SpecialisedGroup(8) {}
};

// Shows or hides any group, repainting its area.
void SetGroupVisible(SkinGroup& group, bool visible);

}  // namespace qv
