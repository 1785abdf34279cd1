#pragma once

#include "platform/classlib/forms/graphics/GraphicsCanvas.h"
#include "platform/winapi/kernel/WinTypes.h"

#include <string>

class TColumnGx;
class TCustomDBGridGx;

namespace grid_core::detail {

// Incremental search: typing in a column the grid cannot edit finds the next record whose text in
// that column begins with what was typed. The search ends on Enter or Esc, or on the grid's timer
// a while after the last key.
class TDBGridGxIncSearch {
public:
    explicit TDBGridGxIncSearch(TCustomDBGridGx& grid) : m_grid(grid) {}

    // The part found so far; empty while no search runs.
    [[nodiscard]] const std::string& Text() const { return m_text; }
    [[nodiscard]] bool Running() const { return !m_text.empty(); }
    // Whether typing into the grid searches rather than edits.
    [[nodiscard]] bool Applies() const;
    // A printable character extends the search in `column`; false for other keys.
    [[nodiscard]] bool Key(char key, TColumnGx& column);
    // Backspace, Enter and Esc while a search runs; false when the key is not the search's.
    [[nodiscard]] bool ControlKey(WORD key);
    void End();
    // Marks the part found in the current cell of the searched column.
    void PaintMark(TCanvas& canvas, const TRect& rect) const;

private:
    [[nodiscard]] bool Locate(TColumnGx& column, const std::string& wanted);
    void RestartTimer();

    TCustomDBGridGx& m_grid;
    std::string m_text;
    // The first bytes of a character that has not come whole yet.
    std::string m_pending;
};

} // namespace grid_core::detail
