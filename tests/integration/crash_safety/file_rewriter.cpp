// file_rewriter.cpp  rewrites the redial file and both profile files between two known
// contents, with the program's own writers, until it is killed.
//
//   file_rewriter FOLDER once A|B   writes content A or B of every file, then ends
//   file_rewriter FOLDER loop       from whatever content the files hold, flips them back
//                                   and forth; prints "ready" once it has begun
#include <cstdio>
#include <cstring>
#include <string>

#include "calling/dial_number.h"
#include "calling/redial_list.h"
#include "settings/credential_protection.h"
#include "settings/profile.h"
#include "settings/profile_store.h"

namespace {

using qv::DialNumber;

DialNumber Number(const std::string& countryCode, const std::string& number) {
  DialNumber dial;
  dial.SetCountryCode(countryCode);
  dial.SetNumber(number);
  return dial;
}

// Long enough that a write takes more than one system call's worth of time to be cut in.
std::string ProductName(char which) { return std::string(200, which) + " product"; }

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  const std::string folder = argv[1];
  const std::string mode = argv[2];
  const qv::ProfileStore store(folder + "/machine", folder + "/user");
  const qv::Profile profile(store, qv::CredentialProtection::Unavailable());
  profile.SetRedialCount(qv::kMaxRedialCount);
  const std::string redialFile = folder + "/data/redial.dat";

  if (mode == "once" && argc == 4) {
    const char which = argv[3][0];
    qv::RedialList list(profile, redialFile);
    DialNumber current;
    list.LoadRedialList(current);
    for (int i = 0; i < qv::kMaxRedialCount - 2; ++i)
      list.AddToRedialList(Number("1", "41555501" + std::to_string(10 + i)));
    // The last two entries, and the country code stored with the newest, tell A from B.
    const DialNumber london = Number("44", "2079460958");
    const DialNumber newYork = Number("1", "2125550199");
    list.AddToRedialList(which == 'A' ? newYork : london);
    list.AddToRedialList(which == 'A' ? london : newYork);
    profile.SetProductName(ProductName(which));
    return 0;
  }
  if (mode != "loop") return 2;

  qv::RedialList lists[2] = {qv::RedialList(profile, redialFile),
                             qv::RedialList(profile, redialFile)};
  DialNumber current;
  lists[0].LoadRedialList(current);
  lists[1].LoadRedialList(current);
  if (lists[1].Entries().size() != static_cast<std::size_t>(qv::kMaxRedialCount)) return 3;
  // The second newest moved to the newest place: the other content.
  lists[1].AddToRedialList(lists[1].Entries()[qv::kMaxRedialCount - 2]);
  std::puts("ready");
  std::fflush(stdout);
  for (unsigned i = 0;; ++i) {
    lists[i % 2].SaveRedialList();
    // The profile's writes wait for the disk; the redial file is rewritten more often so
    // a kill falls inside its writes as often as inside theirs.
    if (i % 8 == 0) {
      const bool a = (i / 8) % 2 == 0;
      profile.SetProductName(ProductName(a ? 'A' : 'B'));
      profile.SetCountryCodeText(a ? "44" : "1");
    }
  }
}
