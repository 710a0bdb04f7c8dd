#pragma once

// Windows and controls from templates, addressed by (window, control name); properties by number;
// events by number delivered to routines that the program registers by name. Every call may come
// from any thread; calls from a worker are handed to the UI thread.

#include "platform/text/text.h"

#include <array>
#include <functional>

namespace platform {

// Property numbers.
enum Property : int {
    PropLeft = 0,
    PropTop = 1,
    PropDisabled = 6,
    PropValue = 8,      // caption, edit text, progress 0-100, tab page from 1, timer period in ms
    PropPicture = 12,   // a picture box's image file bytes
    PropTextColour = 13, // a label's text colour, 0x00BBGGRR
    PropWindowState = 18, // the window's own state: 2 = minimised
    PropEditColour = 20, // an edit box's text colour
};

// The integer arguments of an event (up to five).
using EventArgs = std::array<int, 5>;
using Routine = std::function<void(const EventArgs&)>;

// Binds a routine name that the templates give to the program's routine.
void RegisterRoutine(const Text& name, Routine routine);

// Creates a window from its template. Modal: the call returns when the window is gone, and the
// other windows are disabled meanwhile. Returns false when the template cannot be loaded.
bool LoadWindow(const Text& window, bool modal);
void DestroyUnit(const Text& window);
// A window message sent to the window itself; 161 (WM_NCLBUTTONDOWN) with 2 (HTCAPTION) starts a drag.
void SendUnitMessage(const Text& window, int message, int first, int second);

// Properties. A missing window or control is a runtime error. Reading a text property of a control
// whose main value is a number gives its decimal text, and the other way round.
void WriteProperty(const Text& window, const Text& control, int property, int value);
void WriteProperty(const Text& window, const Text& control, int property, const Text& value);
int ReadPropertyInt(const Text& window, const Text& control, int property);
Text ReadPropertyText(const Text& window, const Text& control, int property);
// The window's own properties (18: state).
void WriteWindowProperty(const Text& window, int property, int value);
int ReadWindowProperty(const Text& window, int property);

// True while the window exists.
bool WindowExists(const Text& window);

// Tests: raise a control's event as the user would, or tick a timer once.
void RaiseEvent(const Text& window, const Text& control, int event, const EventArgs& args = {});
void TickTimer(const Text& window, const Text& timer);

} // namespace platform
