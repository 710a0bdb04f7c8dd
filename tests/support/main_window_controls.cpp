/*
 * Reads and writes the main window's controls by name, each call a single property read or write
 * on state::MainWindow.
 */
#include "support/main_window_controls.h"

#include "platform/ui/controls.h"
#include "state/program_state.h"

namespace test {

platform::Text Caption(const platform::Text& control) {
    return platform::ReadPropertyText(state::MainWindow, control, platform::PropValue);
}

int Value(const platform::Text& control) {
    return platform::ReadPropertyInt(state::MainWindow, control, platform::PropValue);
}

int Disabled(const platform::Text& control) {
    return platform::ReadPropertyInt(state::MainWindow, control, platform::PropDisabled);
}

// Unlike the readers, Set takes the property number from the caller.
void Set(const platform::Text& control, int property, int value) {
    platform::WriteProperty(state::MainWindow, control, property, value);
}

} // namespace test
