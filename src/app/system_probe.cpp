// system_probe.cpp  Windows version naming kept as a pure table; Linux feeds it nothing.
#include "app/system_probe.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <cstdio>

#include "base/trace_log.h"

namespace qv {

// Turns a Windows version record into log lines and a numeric code, looks for firewalls through a
// reader the caller supplies, and takes a library's version from its file name.
// NameOperatingSystem only decides and returns; DetectOperatingSystem logs its lines and stores
// the code in OsKind. EngineGeneration rests on GetFileVersionText, which looks at the disk on
// each call.
int OsKind = 0;
char FirewallKind = 0;

const FirewallProbe kFirewallProbes[4] = {
    {"SOFTWARE\\Symantec\\InstalledApps", "Norton Internet Security", 'N'},
    {"SOFTWARE\\Zone Labs\\ZoneAlarm", "InstallDirectory", 'Z'},
    {"SOFTWARE\\Sygate Technologies, Inc.\\Sygate Personal Firewall", "smc_install_path", 'S'},
    {"SOFTWARE\\McAfee.com\\Personal Firewall", "Install Dir", 'M'},
};

OsNaming NameOperatingSystem(const OsVersionRecord& r,
                             const std::function<std::string()>& productOptions) {
  OsNaming out;
  // Reads past the end give '\0', so a short or empty service pack matches no letter. The letter
  // is looked for at index 1: " A" on version 4.10 gives kind 4 and the extra line "SE ".
  auto spChar = [&](std::size_t i) { return r.servicePack.size() > i ? r.servicePack[i] : '\0'; };
  switch (r.family) {
    case OsVersionRecord::Win32s:
      out.lines.push_back("Microsoft Win32s ");
      break;
    case OsVersionRecord::Windows9x:
      // Leaves kind empty and writes no line, so OsKind keeps its earlier value.
      if (r.major != 4) break;
      if (r.minor == 0) {
        out.kind = 1;
        out.lines.push_back("Microsoft Windows 95 ");
        if (spChar(1) == 'C') out.kind = 2, out.lines.push_back("OSR2 ");
      } else if (r.minor == 10) {
        out.kind = 3;
        out.lines.push_back("Microsoft Windows 98 ");
        if (spChar(1) == 'A') out.kind = 4, out.lines.push_back("SE ");
      } else if (r.minor == 90) {
        out.kind = 5;
        out.lines.push_back("Microsoft Windows Me ");
      }
      break;
    case OsVersionRecord::WindowsNT: {
      // Version 4.0 gives 6, 5.0 gives 7 and 5.1 gives 8. A later one such as 5.2 gets no name
      // line but an explicit 0, which, unlike an empty kind, overwrites OsKind.
      if (r.major <= 4) out.kind = 6, out.lines.push_back("Microsoft Windows NT ");
      else if (r.major == 5 && r.minor == 0) out.kind = 7, out.lines.push_back("Microsoft Windows 2000 ");
      else if (r.major == 5 && r.minor == 1) out.kind = 8, out.lines.push_back("Microsoft Windows XP ");
      else out.kind = 0;
      if (r.extended) {
        // For servers the 0x0080 bit is tested first, so a mask of 0x0082 is named "DataCenter
        // Server ".
        if (r.productType == OsVersionRecord::Workstation)
          out.lines.push_back((r.suiteMask & 0x0200) ? "Personal " : "Professional ");
        else if (r.productType == OsVersionRecord::Server)
          out.lines.push_back((r.suiteMask & 0x0080)   ? "DataCenter Server "
                              : (r.suiteMask & 0x0002) ? "Advanced Server "
                                                       : "Server ");
      } else if (productOptions) {
        const QString type = QString::fromStdString(productOptions());
        if (type.compare("WINNT", Qt::CaseInsensitive) == 0) out.lines.push_back("Workstation ");
        else if (type.compare("SERVERNT", Qt::CaseInsensitive) == 0) out.lines.push_back("Server ");
      }
      char line[512];
      // Only the low 16 bits count: 0x10A28 becomes 0x0A28, which prints as 2600.
      const unsigned build = r.build & 0xffff;
      // Up to major 4 the line carries the version number, as in "version 4.0 Service Pack 6
      // (Build 1381)"; from 5 on it holds just service pack and build. Text beyond the buffer is
      // cut off.
      if (r.major <= 4)
        std::snprintf(line, sizeof line, "version %u.%u %s (Build %u)", r.major, r.minor,
                      r.servicePack.c_str(), build);
      else
        std::snprintf(line, sizeof line, "%s (Build %u)", r.servicePack.c_str(), build);
      out.lines.push_back(line);
      break;
    }
    case OsVersionRecord::Other:
      break;
  }
  return out;
}

int DetectOperatingSystem(const std::optional<OsVersionRecord>& record) {
  if (!record) return 0;
  // With no productOptions, a record that is not extended gets no edition line.
  const OsNaming naming = NameOperatingSystem(*record, nullptr);
  for (const std::string& line : naming.lines) TraceLog(kTraceInfo, "%s", line.c_str());
  // Tests whether a kind is present, not its value, so a kind of 0 is stored too.
  if (naming.kind) OsKind = *naming.kind;
  return 1;
}

char DetectPersonalFirewall(const ProbeReader& read) {
  // Calling an empty std::function would throw.
  if (!read) return 0;
  char found = 0;
  for (const FirewallProbe& probe : kFirewallProbes) {
    const std::string value = read(probe.key, probe.value);
    if (value.empty()) continue;
    TraceLog(kTraceInfo, "personal firewall : %s", value.c_str());
    // No break here: with both the 'N' and 'Z' entries present, each is logged and 'Z' is
    // returned.
    found = probe.letter;
  }
  return found;
}

int GetFileVersionText(const std::string& name, std::string& text,
                       const std::vector<std::string>& folders) {
  std::vector<QString> searched;
  for (const std::string& f : folders) searched.push_back(QString::fromStdString(f));
  // Folders given by the caller replace the default places; they are not added to them.
  if (searched.empty()) {
    if (QCoreApplication::instance()) searched.push_back(QCoreApplication::applicationDirPath());
    searched.push_back(QDir::currentPath());
  }
  // A shared library's versioned real name (libX.so.4.1.0) is its file version here.
  static const QRegularExpression versioned(R"(\.so\.(\d+)(?:\.(\d+))?(?:\.(\d+))?(?:\.(\d+))?$)");
  const QString base = "lib" + QString::fromStdString(name) + ".so";
  for (const QString& folder : searched) {
    const QFileInfo link(folder + "/" + base);
    QStringList candidates;
    // Following the link yields the real name: libX.so pointing to libX.so.4.1.0 gives a path the
    // pattern can read. It goes ahead of the siblings, so the version the link selects wins.
    if (link.exists()) candidates << link.canonicalFilePath();
    const QStringList siblings =
        QDir(folder).entryList({base + ".*"}, QDir::Files, QDir::Name | QDir::Reversed);
    for (const QString& s : siblings) candidates << QFileInfo(folder + "/" + s).canonicalFilePath();
    for (const QString& file : candidates) {
      const auto match = versioned.match(file);
      // A file named plainly libX.so carries no version and is passed over.
      if (!match.hasMatch()) continue;
      int parts[4] = {0, 0, 0, 0};
      for (int i = 0; i < 4; ++i) parts[i] = match.captured(i + 1).toInt();
      char buffer[64];
      std::snprintf(buffer, sizeof buffer, "%d.%d.%d.%d", parts[0], parts[1], parts[2], parts[3]);
      text = buffer;
      // The first versioned name ends the search, so earlier folders take precedence.
      return parts[0];
    }
  }
  text = "[None]";
  return 0;
}

int EngineGeneration(const std::vector<std::string>& folders) {
  std::string text;
  // A missing library returns 0 and so counts as 57.
  return GetFileVersionText("qvusvscp", text, folders) < 4 ? 57 : 500;
}

}  // namespace qv
