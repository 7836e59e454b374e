// profile_write_plan.h  the values a page writes, in the order it writes them: built from the
// controls first, then run against the Profile, so the order is part of the page's logic.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace qv {

class Profile;

struct ProfileWrite {
  std::string name;  // the stored value's name, or what the step does
  std::function<void(const Profile&)> write;
};

class ProfileWritePlan {
 public:
  void Add(std::string name, std::function<void(const Profile&)> write) {
    writes_.push_back({std::move(name), std::move(write)});
  }
  void Run(const Profile& profile) const {
    for (const ProfileWrite& step : writes_) step.write(profile);
  }
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const ProfileWrite& step : writes_) out.push_back(step.name);
    return out;
  }

 private:
  std::vector<ProfileWrite> writes_;
};

}  // namespace qv
