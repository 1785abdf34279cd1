#pragma once

// Grids drawn in the system's visual style paint through an off-screen bitmap of their client
// size, so that the header items and the cells over them reach the screen in one copy. A program
// may switch that off for the whole process (the grids then paint straight onto the screen).
[[nodiscard]] bool GridBufferedPaintEnabled();
void SetGridBufferedPaintEnabled(bool enabled);
