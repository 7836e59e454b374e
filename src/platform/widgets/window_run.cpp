// window_run.cpp  QDialog::exec ends its loop whenever the dialog is hidden; this does not.
#include "platform/widgets/window_run.h"

#include <QDialog>
#include <QEventLoop>

#include "platform/widgets/prompt_owner.h"

namespace qv {

int RunWindowUntilDone(QDialog& window) {
  PromptOwnerScope owner(&window);
  QEventLoop loop;
  bool done = false;
  const auto connection = QObject::connect(&window, &QDialog::finished, &loop, [&] {
    done = true;
    loop.quit();
  });
  window.setModal(false);
  window.show();
  // A window that ends while it opens (in its show handling) has nothing left to run.
  if (!done) loop.exec();
  QObject::disconnect(connection);
  return window.result();
}

}  // namespace qv
