// recordings_folder.h  where call recordings go, and telling the voice engine so.
#pragma once

#include <string>

namespace qv {

class Profile;

// The folder of the user's recordings inside their music (or documents) folder.
inline constexpr const char* kUserRecordingsFolderName = "QuorvinKestivane Recordings";

// With "RECORDINGS IN USER FOLDER" 1: "<music>/QuorvinKestivane Recordings", where <music>
// is the desktop's music folder, or its documents folder when there is no music folder
// yet (the music folder when neither exists). Otherwise "data/engine/recordings" in the
// working (install) folder. Always an absolute path.
std::string RecordingsFolder(const Profile& profile);

// Hands the folder to the voice engine, which reads it when it starts.
void TellEngineTheRecordingsFolder(const std::string& folder);

}  // namespace qv
