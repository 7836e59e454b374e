// guest_mode.h  whether the user goes on without a confirmed account.
#pragma once

namespace qv {

// 0 or 1; set by the sign-in dialog and the sign-in sequence, sent as "&guest=".
int GuestMode();
void SetGuestMode(int value);

}  // namespace qv
