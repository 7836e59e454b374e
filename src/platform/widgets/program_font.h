// program_font.h  the dialogs' font for the character set of the language in use.
#pragma once

namespace qv {

// Called before each window of a sign-in pass opens: the pass may have changed the language.
void ApplyProgramFont();

}  // namespace qv
