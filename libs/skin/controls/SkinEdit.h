#pragma once

#include "libs/skin/controls/SkinHook.h"

#include <memory>

class TSkinUpDown;
struct TSkinColours;

// The skin's answer to an edit asking for the colours of its selection (WM_CTLCOLORSELECTION): the
// skin's highlight text set on `dc` and a brush of the skin's highlight.
[[nodiscard]] LRESULT AnswerSelectionColours(HDC dc, const TSkinColours& colours);

// Gives a single-line edit box a flat frame in the skin's shadow colour instead of its sunken
// edge (an edit that draws a frame style of its own keeps it), gives its selection the skin's
// highlight, and skins a spin (up-down) buddy that sits inside it.
class TSkinEdit : public TSkinHook {
public:
    TSkinEdit();
    ~TSkinEdit() override;

    // The skinner of the spin buddy, once one is found.
    [[nodiscard]] TSkinUpDown* SpinSkinner() const { return m_upDown.get(); }

protected:
    void AfterMessage(TMessage& message) override;
    void PaintSkin(HDC dc, const RECT& rect) override;

private:
    void FindSpinBuddy();
    // The frame drawn into a WM_PRINT picture (the DC in wParam, else the window's own).
    void PrintFrame(HDC dc);

    std::unique_ptr<TSkinUpDown> m_upDown;
};
