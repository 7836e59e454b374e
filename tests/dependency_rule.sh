#!/usr/bin/env bash
# The logic folders never include Qt Widgets, curl or liblinphone: the link rule catches a
# forbidden library, this catches a forbidden header that would compile on its own.
set -euo pipefail
cd "$1"
logic=$(ls -d src/*/ | grep -vE '^src/(dialogs)/$')
hits=$(grep -rnE '#include\s*[<"](Qt[Ww]idgets|QWidget|QDialog|QApplication|QMessageBox|QLineEdit|QSystemTrayIcon|QWizard|QTabWidget|curl/|linphone|mediastreamer2)' \
  $logic --include='*.h' --include='*.cpp' | grep -vE '^src/(app/ui|skin/widgets|platform/[a-z_]+)/' || true)
if [ -n "$hits" ]; then
  echo "Forbidden includes in the logic:"
  echo "$hits"
  exit 1
fi
echo "logic is free of widgets, curl and liblinphone"
