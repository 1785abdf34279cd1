#pragma once

class TForm;

// A pop-up menu on the form (a right click on its face) that switches the look live: the classic
// look, or the visual style in one of its colour schemes (blue, olive, silver). The program starts
// in the user's choice (MODEM_VISUAL_STYLES, MODEM_VISUAL_STYLES_SCHEME), which the menu shows
// checked; every window is told of a switch and repaints.
void AddThemeSwitch(TForm& form);
