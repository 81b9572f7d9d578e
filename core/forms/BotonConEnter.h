#pragma once

// Enter on a focused push button presses it, in every window of the program. The windows' buttons
// are not auto-default, so that Enter in a field presses no button the window did not name as
// its default; left to itself, Enter on such a button would press nothing, or the window's
// default button instead of the one the broker stands on.
void instalaBotonConEnter();
