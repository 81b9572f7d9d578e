#pragma once

// Every dialog reaches the window system at the size it shows at, before it places itself. Its
// native window is made as it first shows, at the size it had then (Qt's least for a dialog
// never sized, its last size for one shown before), and a dialog that has not been placed places
// itself over its owner as it shows, before the native window takes the new size: the window
// system then hears of the old size too, and on a busy desktop may report it once the dialog is
// up. Once for the program (main and the test programs).
void instalaTamanoNativo();
