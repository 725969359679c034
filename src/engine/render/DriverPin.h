// Keeps the GL driver in memory until the process ends. A driver keeps a few allocations of its
// start-up to the end, and unloads its libraries when the last context goes: the leak checker
// of the sanitizer build then sees stacks through code that is no longer mapped, cannot name
// them, and its suppressions (tools/lsan.supp) miss. Pinned, the driver's frames keep their
// library names, so a run that drew offscreen ends clean and the game's own leaks still show.
#pragma once

namespace sw::gl {

// Pins every shared library loaded so far (the driver among them, once a context exists).
// Cheap, and done once per process; later calls do nothing.
void PinLoadedDriver();

}  // namespace sw::gl
