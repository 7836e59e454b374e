// list_element.cpp  the drop-down loop as a tracker; the rows come from the list's owner.
#include "skin/list_element.h"

#include <qnamespace.h>
#include <optional>

#include "skin/drop_down_list.h"
#include "skin/skin_keywords.h"
#include "skin/skin_map.h"
#include "skin/skin_messages.h"
#include "skin/skin_tracker.h"
#include "skin/skin_window.h"

namespace qv {
namespace {

// Runs a skin button that opens a drop-down list and turns the chosen row into a posted message. A
// press on ListElement fetches the rows from the current list source and hands them to a
// DropDownTracker, which handles mouse and keys until End records the outcome, resets the button,
// closes the list and calls Finish. Report works from the chosen_ and row_ that End leaves behind
// and picks the message by the element's attribute bits.
struct MenuReport {
  int attr;
  unsigned message;
};
constexpr MenuReport kMenuReports[] = {
    {kAttrDirectoryList, kDirectoryChosen},
    {kAttrHelpList, kHelpMenuChosen},
    {kAttrSettingList, kSettingsMenuChosen},
    {kAttrAccountList, kAccountMenuChosen},
};

// One opening of the list. It owns the rows through dropDown_ but only refers to the element,
// which must outlive it.
class DropDownTracker : public SkinTracker {
 public:
  DropDownTracker(ListElement& list, std::vector<std::string> rows)
      : list_(list), dropDown_(std::move(rows), list.Rect()) {}

  const SkinElement* Element() const override { return &list_; }
  void Start() override {
    list_.Invalidate();
    if (SkinWindow* window = CurrentSkinWindow()) {
      window->ShowCursor(SkinCursor::Hand);
      window->ShowDropDown(dropDown_);
    }
  }
  // A press inside the list decides nothing yet; the row is taken on release. A release outside
  // leaves the list open, so letting go of the opening click away from the rows does not close it.
  void OnLButtonDown(const SkinMap&, int x, int y) override {
    if (!dropDown_.Contains(QPoint(x, y))) End(false);
  }
  void OnLButtonUp(const SkinMap&, int x, int y) override {
    if (dropDown_.Contains(QPoint(x, y))) End(true);
  }
  void OnMouseMove(const SkinMap&, int x, int y) override {
    // The position is kept even outside the list, because OnTimer scrolls towards it.
    pointer_ = QPoint(x, y);
    if (!dropDown_.Contains(pointer_)) return;
    const int before = dropDown_.highlighted();
    dropDown_.HighlightAt(pointer_);
    if (dropDown_.highlighted() != before) Update();
  }
  bool OnCharacter(char) override { return false; }  // dispatched to the main window
  bool OnKey(int key, bool control) override {
    if (key == Qt::Key_Up || key == Qt::Key_Down) {
      dropDown_.MoveHighlight(key == Qt::Key_Up ? -1 : 1);
      Update();
    } else if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      End(true);
    } else if (key == Qt::Key_Escape ||
               (control && (key == Qt::Key_Pause || key == Qt::Key_Cancel))) {
      End(false);
    } else {
      return false;
    }
    return true;
  }
  void OnTimer() override {
    if (dropDown_.ScrollTowards(pointer_)) Update();
  }
  void OnCaptureLost() override { End(false); }
  // Closes the drop-down without touching the element and without going through End, so chosen_
  // stays false unless End has already set it.
  void Abandon() override { Close(); }
  void Report() override {
    if (!chosen_) return;
    const int attr = list_.attr();
    if (attr & kAttrCountryList) {
      // Rows are "name  code" and names hold blanks too: the code follows the last blank.
      const std::string& text = list_.selectedText();
      // "Costa Rica  506" has its last blank at index 11, so the stored text becomes "506". A row
      // without a blank is kept whole and posts nothing.
      const std::size_t blank = text.rfind(' ');
      if (blank == std::string::npos) return;
      list_.setSelectedText(text.substr(blank + 1));
      PostSkinMessage(kEntryDone, static_cast<std::uintptr_t>(list_.groupId()), list_.elementId());
      return;
    }
    if (attr & kAttrRedialList) {
      SkinListSource* source = CurrentSkinListSource();
      const std::optional<std::intptr_t> entry =
          source ? source->RedialEntry(list_.selectedText()) : std::nullopt;
      // Without a source, or when the source knows no entry for the text, nothing is posted.
      if (entry) PostSkinMessage(kRedialChosen, 0, *entry);
      return;
    }
    // The first table entry whose bit is set decides, and country and redial lists have already
    // returned above. A negative row_ posts nothing.
    for (const MenuReport& menu : kMenuReports) {
      if (!(attr & menu.attr)) continue;
      if (row_ >= 0) PostSkinMessage(menu.message, 0, row_);
      return;
    }
  }

  const DropDownList& dropDown() const { return dropDown_; }

 private:
  void Update() {
    if (SkinWindow* window = CurrentSkinWindow()) window->UpdateDropDown(dropDown_);
  }
  void Close() {
    if (SkinWindow* window = CurrentSkinWindow()) window->CloseDropDown();
  }
  void End(bool chosen) {
    // The outcome is stored before Finish, since Report reads it.
    chosen_ = chosen;
    row_ = dropDown_.highlighted();
    list_.setState(ButtonElement::kReleased);
    list_.SetLit(false);
    list_.Invalidate();
    list_.setSelectedText(dropDown_.HighlightedText());
    Close();
    Finish();
  }

  ListElement& list_;
  DropDownList dropDown_;
  QPoint pointer_{-1, -1};
  bool chosen_ = false;
  int row_ = -1;
};

}  // namespace

bool ListElement::HitTest(const SkinMap& map, int x, int y) const {
  return KeyColorHit(map, x, y);
}

void ListElement::OnLButtonDown(const SkinMap&, int, int) {
  SkinListSource* source = CurrentSkinListSource();
  // A press is ignored while another tracker holds the capture. Below, missing rows keep the list
  // shut, whereas an empty vector still opens it.
  if (!source || SkinCaptureTaken()) return;
  std::optional<std::vector<std::string>> rows = source->Rows(attr());
  if (!rows) return;
  // The lit, pressed look lasts as long as the list is open; End puts both back.
  SetLit(true);
  setState(kPressed);
  BeginSkinTracking(std::make_unique<DropDownTracker>(*this, std::move(*rows)));
}

void ListElement::OnMouseMove(const SkinMap&, int x, int y) {
  if (SkinWindow* window = CurrentSkinWindow()) window->ShowCursor(SkinCursor::Hand);
  // Two 16-bit halves share each argument: group 3 with element 2 travels as 0x20003, and x sits
  // below y in the same way. The masks keep a negative coordinate from spilling into the other
  // half.
  PostSkinMessage(kListHover,
                  static_cast<std::uintptr_t>((groupId() & 0xffff) | ((elementId() & 0xffff) << 16)),
                  static_cast<std::intptr_t>((x & 0xffff) | ((y & 0xffff) << 16)));
}

}  // namespace qv
