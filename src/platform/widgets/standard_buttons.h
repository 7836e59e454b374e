// standard_buttons.h  OK, Cancel, Yes, No, Retry and Close in the language of the program, not of
// the desktop: the program's language packs carry these texts too.
#pragma once

class QDialogButtonBox;
class QMessageBox;

namespace qv {

void NameStandardButtons(QDialogButtonBox& buttons);
void NameStandardButtons(QMessageBox& box);

}  // namespace qv
