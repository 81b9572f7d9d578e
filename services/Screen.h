#pragma once

// The application-wide mouse pointer, which the program sets to busy around long work and
// back to the default when it ends or fails. Without a graphical application it does nothing.
namespace Screen {

enum class MousePointer { Default, Busy };

void setMousePointer(MousePointer pointer);
MousePointer mousePointer();

} // namespace Screen
