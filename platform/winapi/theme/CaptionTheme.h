#pragma once

// Hands the window layer's captions and frames the visual style's "WINDOW" parts
// (InitCommonControls); it draws them while a style is on.
void InstallCaptionTheme();
