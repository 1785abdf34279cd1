#pragma once

#include "platform/classlib/forms/Controls.h"

#include <vector>

// The dock manager of a dock site (a TWinControl with DockSite and UseDockManager on): it shares
// the site's client area among the controls docked there, one zone each, side by side for a site
// aligned to the top or bottom and stacked otherwise, and paints a grabber beside each.
class TDockTree {
public:
    explicit TDockTree(TWinControl& dockSite);
    virtual ~TDockTree();
    TDockTree(const TDockTree&) = delete;
    TDockTree& operator=(const TDockTree&) = delete;

    [[nodiscard]] TWinControl& DockSite() const { return m_dockSite; }
    [[nodiscard]] const std::vector<TControl*>& Clients() const { return m_clients; }

    void InsertControl(TControl* control);
    void RemoveControl(TControl* control);
    // Places every client in its zone of `area` (the site's adjusted client rectangle).
    void ResetBounds(const TRect& area);
    // Paints each client's frame (its zone around the client) on the site's DC.
    void PaintSite(HDC dc);
    // The client whose grabber holds the client point of the site, or null.
    [[nodiscard]] TControl* GrabberAt(TPoint point) const;
    // The client whose close button holds the client point: a press there is a click, no drag.
    [[nodiscard]] virtual TControl* CloseButtonAt(TPoint /*point*/) const { return nullptr; }

protected:
    // The client's own rectangle inside its zone: the zone less the grabber.
    virtual void AdjustDockRect(TControl* control, TRect& rect);
    virtual void PaintDockFrame(TCanvas& canvas, TControl* control, const TRect& rect);
    [[nodiscard]] bool SiteAlignedTopOrBottom() const;

private:
    [[nodiscard]] TRect ZoneOf(std::size_t index) const;

    static constexpr int BaseGrabberSize = 12;
    TWinControl& m_dockSite;
    std::vector<TControl*> m_clients;
    TRect m_area{};
};

// Where the control being dragged would dock, on the screen, as the dock site under the mouse
// has it; empty while no drag is under way or no site would take the control.
[[nodiscard]] TRect DockDragRect();

namespace classlib_forms::detail {

// A left press on a grabber of a dock site (not on its close button) starts dragging the client
// docked there, once the mouse has moved the drag threshold.
void PressDockGrabber(TWinControl& site, TPoint client);
// The dock site under the screen point that takes the control: not the control itself nor one of
// its children.
[[nodiscard]] TWinControl* DockSiteAt(TControl& control, TPoint screen);
// Where the control, moved by `offset` with the mouse, would dock into the site, as it proposes.
[[nodiscard]] TRect DockRectOn(TWinControl& site, TControl& control, TPoint screen, TPoint offset);

} // namespace classlib_forms::detail
