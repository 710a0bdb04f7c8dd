#pragma once

// The main window's controls as tests read and set them: by name, through the program's property
// numbers.

#include "platform/text/text.h"

namespace test {

// Property 8: a label's caption, read as a text.
platform::Text Caption(const platform::Text& control);
// Property 8 as a number: a timer's period, a progress bar's position, a tab control's page.
int Value(const platform::Text& control);
// Property 6: 1 while the control takes no clicks.
int Disabled(const platform::Text& control);
void Set(const platform::Text& control, int property, int value);

} // namespace test
