#pragma once

// Creation and release of the program state, and the modules' initialisation hooks.

namespace shell {

// Creates the objects of the program state: the four image groups, the registry reader, the pop-up
// menu, the task record with the downloader's defaults and the one downloader.
void InitGlobals();

// The exit clean-up, run by the runtime on the UI thread. Stops the downloader before anything else
// goes, so that no download completion reads state that is being released. Runs at most once for
// each InitGlobals.
void ReleaseGlobals();

int ModuleInit1();
int ModuleInit2();
int ModuleInit3();
void ModuleInit3Body();

} // namespace shell
