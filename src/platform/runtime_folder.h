// runtime_folder.h  the per-user folder our local sockets live in, found without Qt so the
// launcher and the program can never disagree on a socket's path.
#pragma once

#include <string>

namespace qv {

// "<runtime>/quorvinkestivane", made private to this user. <runtime> is XDG_RUNTIME_DIR
// when it is (or can be made) this user's own 0700 folder, else "<TMPDIR or
// /tmp>/runtime-<user name>" on the same terms. Empty when neither can be had.
std::string RuntimeChannelFolder();

// The sockets every side finds there by name.
inline constexpr char kStarterChannelName[] = "TorvikStarter";  // the launcher waits on it
inline constexpr char kControlSocketName[] = "control";         // qvctl and managers

// "<RuntimeChannelFolder()>/<name>"; empty when there is no such folder.
std::string RuntimeChannelPath(const std::string& name);

// True when `folder` is a real folder (no link) of this user that no one else may enter.
bool FolderIsPrivate(const std::string& folder);

// The folder part of `path`: "." without a slash, "/" for a path right under the root.
std::string ParentFolder(const std::string& path);

}  // namespace qv
