#pragma once

// In every window of the program an Alt chord is never text: Alt and a letter or digit that no
// control of the window answers (a button switched off, a letter no caption underlines) types
// nothing into the field that has the focus, whatever kind of field it is. AltGr, which types
// characters on some layouts, is not Alt. In an open menu, also one opened from the menu bar,
// Alt held with an entry's letter chooses that entry, as the letter alone does.
void instalaAltSinTexto();
