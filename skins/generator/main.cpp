// main.cpp  qvskingen: makes the bundled skin packages, sounds and wizard pictures.
//   qvskingen package <layout.json> <out.qvz> [<preview folder>]
//   qvskingen tone ring|busy|ringback <out.wav>
//   qvskingen speech <espeak.wav> <out.wav>
//   qvskingen wizard audio|network <out.jpg>
#include "package_builder.h"
#include "skin_layout.h"
#include "sound_synth.h"
#include "wizard_art.h"

#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QImageWriter>

#include <cstdio>
#include <exception>
#include <stdexcept>
#include <string>

namespace {

using namespace qv::skingen;

// Command-line front end: it picks a command, lets the matching builder make the output in memory
// and writes it in one go. Since the bytes are complete before WriteFile opens anything, a failed
// build leaves an existing target untouched. Errors arrive as exceptions, such as those of
// ReadFile and WriteFile, and main turns them into a message and exit status 1; wrong usage gives
// 2.
std::string ReadFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot read " + path.toStdString());
  return file.readAll().toStdString();
}

// Written beside the target and renamed, so a failed run never leaves half a file.
void WriteFile(const QString& path, const std::string& bytes) {
  const QString temporary = path + ".part";
  QFile file(temporary);
  // A short write, as on a full disk, counts as a failure too.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
      file.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size()))
    throw std::runtime_error("cannot write " + temporary.toStdString());
  // Closing flushes buffered data, which has to happen before the file takes its final name.
  file.close();
  // QFile::rename does not replace an existing file, so the old target has to go first.
  QFile::remove(path);
  if (!QFile::rename(temporary, path)) throw std::runtime_error("cannot write " + path.toStdString());
}

// The buffer writes into `bytes`, so the array has to outlive both it and the writer.
std::string Jpeg(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "jpeg");
  writer.setQuality(92);
  if (!writer.write(image)) throw std::runtime_error("JPEG writing failed");
  return bytes.toStdString();
}

int Usage() {
  std::fprintf(stderr,
               "usage: qvskingen package <layout.json> <out.qvz> [<preview folder>]\n"
               "       qvskingen tone ring|busy|ringback <out.wav>\n"
               "       qvskingen speech <espeak.wav> <out.wav>\n"
               "       qvskingen wizard audio|network <out.jpg>\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  // Fonts need a GUI application; no display is needed to draw into images.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  // Each command needs two arguments after its name, which makes argv[2] and argv[3] valid below.
  if (argc < 4) return Usage();
  const std::string command = argv[1];
  try {
    if (command == "package") {
      const SkinLayout layout = LoadLayout(QString::fromLocal8Bit(argv[2]));
      // Without a fourth argument the empty folder name switches previews off.
      WriteFile(QString::fromLocal8Bit(argv[3]),
                BuildPackage(layout, argc > 4 ? QString::fromLocal8Bit(argv[4]) : QString()));
    } else if (command == "tone") {
      const std::string which = argv[2];
      std::vector<float> samples;
      if (which == "ring") samples = RingTone(kSoundRate);
      else if (which == "busy") samples = BusyTone(kSoundRate);
      else if (which == "ringback") samples = RingbackTone(kSoundRate);
      else return Usage();
      // The rate used for synthesis must also go into the WAV, or pitch and length would be wrong.
      WriteFile(QString::fromLocal8Bit(argv[3]), EncodeWav(samples, kSoundRate));
    } else if (command == "speech") {
      WriteFile(QString::fromLocal8Bit(argv[3]),
                EncodeWav(PrepareSpeech(ReadFile(QString::fromLocal8Bit(argv[2])), kSoundRate), kSoundRate));
    } else if (command == "wizard") {
      WriteFile(QString::fromLocal8Bit(argv[3]), Jpeg(WizardPicture(argv[2])));
    } else {
      return Usage();
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "qvskingen %s: %s\n", command.c_str(), error.what());
    return 1;
  }
  return 0;
}
