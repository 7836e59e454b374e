// wizard_frame.h  what both wizards share: the buttons' words in the language in use, the
// names a screen reader says for them, and the pages' fixed fonts with the glyphs of that
// language.
#pragma once

#include <QFont>

class QWizard;

namespace qv {

// Back, Next, Finish, Cancel and Help in the language in use, with their mnemonics.
void NameWizardButtons(QWizard& wizard);

// `family` at `pixelSize` pixels; with the Japanese pack in use, falling back to the face
// that has its glyphs.
QFont WizardFont(const char* family, int pixelSize);

// Makes the wizard tall enough for every page at its width: wrapped texts take more lines in
// some languages than the page's size hint allows for. Called once the wizard is laid out.
void FitWizardToPages(QWizard& wizard);

}  // namespace qv
