// A run of the app: the state that lives from start to quit. Tests and the runner begin a new
// one so that nothing leaks from one case into the next.
#pragma once

namespace sw::game {

// Forgets GameManager, Preferences (reloaded on next use), the chosen hero and the ad
// service's session, and closes the saved store so the next use reopens it.
void StartNewRun();

}  // namespace sw::game
