#pragma once

// Hands the window layer's scroll bars the visual style's "SCROLLBAR" parts
// (InitCommonControls); they draw them while a style is on.
void InstallScrollBarTheme();
