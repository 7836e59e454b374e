// program_font.h  the dialogs' font for the character set of the language in use.
#pragma once

namespace qv {

// Called after each sign-in pass loaded its language, before any of its windows opens.
void ApplyProgramFont();

}  // namespace qv
