#pragma once

#include <functional>

namespace media
{

// Runs fn on the main thread's event loop (callable from any thread). The
// media facades post their events through it with a guard of their own.
void postToMain(std::function<void()> fn);

} // namespace media
