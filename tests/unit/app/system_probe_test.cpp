// Naming Windows versions (kept for a Windows build), firewall probes, library versions.
#include "app/system_probe.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <map>

namespace qv {
namespace {

// Feeds the probes made-up facts in place of the machine's own: hand-built version records, a map
// standing in for the registry and a temporary folder searched for libraries. NameOperatingSystem
// turns a record into lines of text and an optional code, and DetectOperatingSystem leaves that
// code in the global OsKind. Called without such facts on Linux, the system and firewall probes
// return 0.
OsVersionRecord Nt(unsigned major, unsigned minor, int productType, unsigned suite,
                   const char* sp = "Service Pack 2", unsigned build = 2600) {
  OsVersionRecord r;
  r.family = OsVersionRecord::WindowsNT;
  r.major = major;
  r.minor = minor;
  r.build = build;
  r.servicePack = sp;
  r.extended = true;
  r.productType = productType;
  r.suiteMask = suite;
  return r;
}

// The minor number picks the name: 0 gives 95, 10 gives 98 and 90 gives Me. The letter in `sp`
// then decides whether a second line follows.
OsVersionRecord Nine(unsigned minor, const char* sp) {
  OsVersionRecord r;
  r.family = OsVersionRecord::Windows9x;
  r.major = 4;
  r.minor = minor;
  r.servicePack = sp;
  return r;
}

TEST(NameOperatingSystem, Table) {
  struct Case {
    OsVersionRecord record;
    std::vector<std::string> lines;
    std::optional<int> kind;
  };
  OsVersionRecord win32s;
  win32s.family = OsVersionRecord::Win32s;
  // Only the low 16 bits of the build are shown: 0x10000 + 1381 comes out as 1381. With `extended`
  // off, the edition comes from the lookup passed to NameOperatingSystem, whose "winnt" gives
  // "Workstation ".
  OsVersionRecord ntBasic = Nt(4, 0, 0, 0, "Service Pack 6", 0x10000 + 1381);
  ntBasic.extended = false;
  const Case cases[] = {
      {Nt(5, 1, 1, 0), {"Microsoft Windows XP ", "Professional ", "Service Pack 2 (Build 2600)"}, 8},
      {Nt(5, 1, 1, 0x0200), {"Microsoft Windows XP ", "Personal ", "Service Pack 2 (Build 2600)"}, 8},
      {Nt(5, 0, 3, 0x0080, "", 2195), {"Microsoft Windows 2000 ", "DataCenter Server ", " (Build 2195)"}, 7},
      {Nt(5, 0, 3, 0x0002, "", 2195), {"Microsoft Windows 2000 ", "Advanced Server ", " (Build 2195)"}, 7},
      {Nt(5, 2, 3, 0, "", 3790), {"Server ", " (Build 3790)"}, 0},  // 5.2: no name, code 0
      {Nt(5, 0, 2, 0, "", 2195), {"Microsoft Windows 2000 ", " (Build 2195)"}, 7},  // domain controller
      {ntBasic, {"Microsoft Windows NT ", "Workstation ", "version 4.0 Service Pack 6 (Build 1381)"}, 6},
      {Nine(0, " C"), {"Microsoft Windows 95 ", "OSR2 "}, 2},
      {Nine(0, " B"), {"Microsoft Windows 95 "}, 1},
      {Nine(10, " A"), {"Microsoft Windows 98 ", "SE "}, 4},
      {Nine(10, ""), {"Microsoft Windows 98 "}, 3},
      {Nine(90, ""), {"Microsoft Windows Me "}, 5},
      {win32s, {"Microsoft Win32s "}, std::nullopt},
      {OsVersionRecord{}, {}, std::nullopt},
  };
  for (const Case& c : cases) {
    const OsNaming naming = NameOperatingSystem(c.record, [] { return std::string("winnt"); });
    EXPECT_EQ(naming.lines, c.lines);
    // An empty kind differs from 0: 5.2 gets code 0, while Win32s and a blank record get none.
    EXPECT_EQ(naming.kind, c.kind);
  }
}

TEST(DetectOperatingSystem, NothingToReadOnLinux) {
  // OsKind outlives the test, so it is set to 0 here and again at the end.
  OsKind = 0;
  EXPECT_EQ(DetectOperatingSystem(), 0);
  EXPECT_EQ(OsKind, 0);
  EXPECT_EQ(DetectOperatingSystem(Nt(5, 1, 1, 0)), 1);
  EXPECT_EQ(OsKind, 8);
  OsKind = 0;
}

TEST(DetectPersonalFirewall, LastHitWins) {
  std::map<std::string, std::string> installed = {
      {"InstallDirectory", "C:\\Zone"}, {"Install Dir", "C:\\McAfee"}};
  // Answers by value name alone and ignores the key.
  auto read = [&](const char*, const char* value) {
    auto it = installed.find(value);
    return it == installed.end() ? std::string() : it->second;
  };
  // Both products are present and 'M' wins; removing its entry uncovers 'Z'.
  EXPECT_EQ(DetectPersonalFirewall(read), 'M');
  installed.erase("Install Dir");
  EXPECT_EQ(DetectPersonalFirewall(read), 'Z');
  installed.clear();
  EXPECT_EQ(DetectPersonalFirewall(read), 0);
  EXPECT_EQ(DetectPersonalFirewall(), 0);  // Linux: no registry to probe
}

TEST(EngineVersion, ReadFromTheVersionedLibraryName) {
  QTemporaryDir temp;
  const std::vector<std::string> folders = {temp.path().toStdString()};
  std::string text;
  EXPECT_EQ(GetFileVersionText("qvusvscp", text, folders), 0);
  EXPECT_EQ(text, "[None]");
  // A missing library gives 57, the same as major version 3 further down; version 4 gives 500.
  EXPECT_EQ(EngineGeneration(folders), 57);

  QFile real(temp.filePath("libqvusvscp.so.4.2.1"));
  ASSERT_TRUE(real.open(QIODevice::WriteOnly));
  real.close();
  // The link's own name holds only the 4, so 4.2.1 has to come from its target. The absent fourth
  // part is filled with 0.
  QFile::link("libqvusvscp.so.4.2.1", temp.filePath("libqvusvscp.so.4"));
  EXPECT_EQ(GetFileVersionText("qvusvscp", text, folders), 4);
  EXPECT_EQ(text, "4.2.1.0");
  EXPECT_EQ(EngineGeneration(folders), 500);

  // Both version 4 names must go, or the search could still find them instead of version 3.
  QFile::remove(temp.filePath("libqvusvscp.so.4"));
  QFile::remove(temp.filePath("libqvusvscp.so.4.2.1"));
  QFile old(temp.filePath("libqvusvscp.so.3"));
  ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  old.close();
  EXPECT_EQ(GetFileVersionText("qvusvscp", text, folders), 3);
  EXPECT_EQ(text, "3.0.0.0");
  EXPECT_EQ(EngineGeneration(folders), 57);
}

}  // namespace
}  // namespace qv
