// redial_list.cpp  the redial list and its file.
#include "calling/redial_list.h"

#include <QSaveFile>
#include <QString>
#include <algorithm>
#include <filesystem>

#include "base/trace_log.h"
#include "calling/data_file_lines.h"
#include "settings/profile.h"

namespace qv {
namespace {

constexpr const char* kEmptyField = "#";

// A blank or line end inside a field would split or add lines when the file is read
// again; dialling skips them anyway, so they are left out of the written field.
std::string WithoutBlanks(const std::string& text) {
  std::string field;
  for (char c : text) {
    if (static_cast<unsigned char>(c) > ' ') field.push_back(c);
  }
  return field;
}

std::string FileField(const std::string& text) {
  std::string field = WithoutBlanks(text);
  return field.empty() ? kEmptyField : field;
}

bool FitsDialNumber(const std::vector<std::string>& fields) {
  return fields[0].size() <= DialNumber::kPrefixCapacity &&
         fields[1].size() <= DialNumber::kCountryCodeCapacity &&
         fields[2].size() <= DialNumber::kNumberCapacity;
}

}  // namespace

RedialList::RedialList(const Profile& profile, std::string filePath)
    : profile_(profile), filePath_(std::move(filePath)) {}

int RedialList::RedialCount() const {
  return std::clamp(profile_.GetRedialCount(), 0, kMaxRedialCount);
}

void RedialList::DropOldestBeyond(int count) {
  if (entries_.size() > static_cast<std::size_t>(count)) {
    entries_.erase(entries_.begin(), entries_.end() - count);
  }
}

void RedialList::LoadRedialList(DialNumber& current) {
  if (loaded_) {
    if (!entries_.empty()) current = entries_.back();
    return;
  }
  // With "CLEAR REDIAL" the stored numbers are forgotten: the next save replaces them.
  if (profile_.GetClearRedial() != 0) {
    loaded_ = true;
    return;
  }
  std::vector<std::string> lines;
  if (!ReadDataFileLines(filePath_, lines)) {
    // No file yet: nothing stored can be lost. A file that is there but cannot be read is
    // never written over.
    std::error_code error;
    if (!std::filesystem::exists(filePath_, error) && !error) {
      loaded_ = true;
    } else {
      TraceLog(kTraceError, "cannot read %s: the redial list is not saved", filePath_.c_str());
    }
    return;
  }

  // Numbers dialled before the load (a guest's) are newer than the stored ones.
  std::vector<DialNumber> dialledBefore = std::move(entries_);
  entries_.clear();
  DialNumber working;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (IsDataComment(lines[i])) continue;
    std::vector<std::string> fields = SplitDataFields(lines[i]);
    if (fields.empty()) continue;
    // Only a hand-edited file has such lines; taking them would dial a number the
    // user never wrote down.
    if (fields.size() < 3 || !FitsDialNumber(fields)) {
      TraceLog(kTraceError, "redial file line %zu skipped", i + 1);
      continue;
    }
    working.SetPrefix(fields[0] == kEmptyField ? DialNumber::kDefaultPrefix : fields[0]);
    working.SetCountryCode(fields[1] == kEmptyField ? "" : fields[1]);
    working.SetNumber(fields[2]);
    entries_.push_back(working);
  }
  loaded_ = true;
  for (const DialNumber& number : dialledBefore) Insert(number);
  current = dialledBefore.empty() ? working : entries_.back();
}

void RedialList::SaveRedialList() const {
  if (!loaded_) {
    TraceLog(kTraceInfo, "redial list not loaded: %s kept", filePath_.c_str());
    return;
  }
  std::string text;
  for (const DialNumber& entry : entries_) {
    std::string number = WithoutBlanks(entry.Number());
    if (number.empty()) continue;
    std::string countryCode =
        entry.CountryCode() == DialNumber::kNoCountryCode ? "" : entry.CountryCode();
    text += FileField(entry.Prefix()) + " " + FileField(countryCode) + " " + number + "\n";
  }
  // Written beside the file and renamed over it once on disk: a crash or a full disk
  // leaves the old list or the new one, never a cut one.
  QSaveFile file(QString::fromStdString(filePath_));
  if (!file.open(QIODevice::WriteOnly)) {
    TraceLog(kTraceError, "cannot write %s", filePath_.c_str());
    return;
  }
  if (file.write(text.data(), static_cast<qint64>(text.size())) !=
          static_cast<qint64>(text.size()) ||
      !file.commit())
    TraceLog(kTraceError, "cannot write %s", filePath_.c_str());
}

void RedialList::Insert(const DialNumber& given) {
  // A copy: the number may be one of the entries, which the erase below moves.
  const DialNumber number = given;
  auto same = std::find_if(entries_.begin(), entries_.end(), [&](const DialNumber& entry) {
    return entry.Number() == number.Number();
  });
  if (same != entries_.end()) entries_.erase(same);

  int count = RedialCount();
  if (count == 0) {
    entries_.clear();
  } else {
    DropOldestBeyond(count - 1);
    entries_.push_back(number);
  }
}

void RedialList::AddToRedialList(const DialNumber& number) {
  Insert(number);
  SaveRedialList();
  // The next run's number box starts with this country.
  profile_.SetCountryCodeText(number.CountryCode());
}

void RedialList::ApplyShownRows(const std::vector<std::string>& shownRows) {
  std::erase_if(entries_, [&](const DialNumber& entry) {
    return std::find(shownRows.begin(), shownRows.end(), entry.FullNumber()) == shownRows.end();
  });
  DropOldestBeyond(RedialCount());
  SaveRedialList();
}

}  // namespace qv
