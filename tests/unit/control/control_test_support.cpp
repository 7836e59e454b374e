// control_test_support.cpp  the application and event pumping, and the hex helpers.
#include "control_test_support.h"

#include <QElapsedTimer>

namespace qv::control_testing {

// Gives the control tests a process-wide Qt application that is reused when one exists, an event
// pump with a time limit, and hex conversion both ways.
QCoreApplication& App() {
  // Static, because QCoreApplication keeps a reference to argc and uses argv for as long as it
  // lives.
  static int argc = 1;
  static char name[] = "control_tests";
  static char* argv[] = {name, nullptr};
  static QCoreApplication* app =
      QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
  return app ? *app : *QCoreApplication::instance();
}

bool PumpUntil(const std::function<bool()>& done, int timeoutMs) {
  QElapsedTimer clock;
  clock.start();
  while (!done()) {
    if (clock.elapsed() > timeoutMs) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  return true;
}

std::string Hex(std::string_view bytes) {
  static const char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (unsigned char c : bytes) {
    hex.push_back(kDigits[c >> 4]);
    hex.push_back(kDigits[c & 15]);
  }
  return hex;
}

std::string Bytes(std::string_view hex) {
  std::string bytes;
  int high = -1;
  for (char c : hex) {
    if (c == ' ') continue;
    // Setting bit 0x20 folds upper case to lower: 'F' becomes 'f', 5 + 10 = 15, so "4F" gives 4 *
    // 16 + 15 = 79.
    const int digit = c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
    if (high < 0) {
      high = digit;
    } else {
      bytes.push_back(static_cast<char>(high * 16 + digit));
      high = -1;
    }
  }
  return bytes;
}

}  // namespace qv::control_testing
