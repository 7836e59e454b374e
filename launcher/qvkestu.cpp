// qvkestu.cpp  the launcher: opens the starter, starts the program from its own folder with
// the arguments it was given, and waits (bounded) for the program to say it is up.
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <signal.h>

#include <cstdio>

#include "platform/local_channel.h"

namespace {
constexpr int kStartTimeoutMs = 60 * 1000;
}

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  const QString folder = QCoreApplication::applicationDirPath();
  QStringList arguments;
  for (int i = 1; i < argc; ++i) {
    // "/wait" comes from the log-on entry: it is ours, not the program's.
    if (QString::fromLocal8Bit(argv[i]).compare("/wait", Qt::CaseInsensitive) == 0) continue;
    arguments << QString::fromLocal8Bit(argv[i]);
  }

  qv::StarterListener starter;
  if (!starter.Listen()) {
    std::fprintf(stderr, "qvkestu: another launcher is starting the program\n");
    return 1;
  }
  QProcess program;
  program.setProgram(folder + "/quorvinkestivane");
  program.setArguments(arguments);
  program.setWorkingDirectory(folder);
  program.setProcessChannelMode(QProcess::ForwardedChannels);
  qint64 pid = 0;
  if (!program.startDetached(&pid)) {
    std::fprintf(stderr, "qvkestu: cannot start %s\n", qPrintable(program.program()));
    return 1;
  }
  // The program may end without signalling (another copy is running): stop waiting then.
  auto running = [pid] { return ::kill(static_cast<pid_t>(pid), 0) == 0; };
  return starter.WaitForSignal(kStartTimeoutMs, running) ? 0 : 2;
}
