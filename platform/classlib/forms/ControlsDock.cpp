/*
 * Keeps an ordered list of controls docked on a site and splits the site's area into equal slices,
 * one per client. The slices sit side by side when the site is aligned top or bottom, and are
 * stacked otherwise. Insert and remove ask the site to realign and repaint, and ResetBounds then
 * places each client in its slice behind a grabber strip. The detail helpers find a site under the
 * mouse, compute the drop rectangle and start a drag from a pressed grabber.
 */
#include "platform/classlib/forms/ControlsDock.h"

#include "platform/classlib/forms/ControlsDrag.h"
#include "platform/winapi/gdi/DrawHelpers.h"
#include "platform/winapi/gdi/Gdi.h"

#include <algorithm>
#include <utility>

TDockTree::TDockTree(TWinControl& dockSite) : m_dockSite(dockSite) {}

TDockTree::~TDockTree() = default;

void TDockTree::InsertControl(TControl* control)
{
    // A control already in the list is not added twice, but the site still realigns.
    if (std::find(m_clients.begin(), m_clients.end(), control) == m_clients.end())
        m_clients.push_back(control);
    m_dockSite.Realign();
    m_dockSite.Invalidate();
}

void TDockTree::RemoveControl(TControl* control)
{
    // std::erase returns how many entries it removed, so an unknown control causes no realign or
    // repaint.
    if (std::erase(m_clients, control) == 0)
        return;
    m_dockSite.Realign();
    m_dockSite.Invalidate();
}

bool TDockTree::SiteAlignedTopOrBottom() const { return m_dockSite.Align() == alTop || m_dockSite.Align() == alBottom; }

TRect TDockTree::ZoneOf(std::size_t index) const
{
    const int count = static_cast<int>(m_clients.size());
    const int i = static_cast<int>(index);
    TRect zone = m_area;
    if (SiteAlignedTopOrBottom()) {
        const int width = m_area.right - m_area.left;
        // Integer division makes the slices meet with no gaps, and the last slice ends exactly at
        // the edge. For a width of 100 and three clients, the slices are 0–33, 33–66 and 66–100.
        // Callers only reach this from loops over the clients, so count is never zero here.
        zone.left = m_area.left + width * i / count;
        zone.right = m_area.left + width * (i + 1) / count;
    } else {
        const int height = m_area.bottom - m_area.top;
        zone.top = m_area.top + height * i / count;
        zone.bottom = m_area.top + height * (i + 1) / count;
    }
    return zone;
}

void TDockTree::ResetBounds(const TRect& area)
{
    m_area = area;
    for (std::size_t i = 0; i < m_clients.size(); ++i) {
        TRect rect = ZoneOf(i);
        // The slice is trimmed by the grabber strip before the client is sized, which leaves the
        // strip uncovered.
        AdjustDockRect(m_clients[i], rect);
        m_clients[i]->SetBoundsRect(rect);
    }
}

void TDockTree::PaintSite(HDC dc)
{
    TCanvas canvas;
    canvas.SetHandle(dc);
    for (std::size_t i = 0; i < m_clients.size(); ++i)
        if (m_clients[i]->Visible())
            PaintDockFrame(canvas, m_clients[i], ZoneOf(i));
    // Detaches the borrowed DC so the local canvas does not keep the caller's handle.
    canvas.SetHandle(nullptr);
}

TControl* TDockTree::GrabberAt(TPoint point) const
{
    for (std::size_t i = 0; i < m_clients.size(); ++i) {
        const TRect zone = ZoneOf(i);
        const TRect client = m_clients[i]->BoundsRect();
        // A point inside the slice but outside the client's bounds lies in the grabber strip left
        // by ResetBounds.
        if (PtInRect(&zone, point) && !PtInRect(&client, point))
            return m_clients[i];
    }
    return nullptr;
}

void TDockTree::AdjustDockRect(TControl* /*control*/, TRect& rect)
{
    if (SiteAlignedTopOrBottom())
        rect.left += BaseGrabberSize;
    else
        rect.top += BaseGrabberSize;
}

// Two raised ridges along the grabber.
void TDockTree::PaintDockFrame(TCanvas& canvas, TControl* /*control*/, const TRect& rect)
{
    const HDC dc = canvas.Handle();
    RECT ridge = rect;
    if (SiteAlignedTopOrBottom()) {
        // Draws the first 3-pixel ridge, then shifts it 4 pixels for the second ridge drawn below.
        ridge = RECT{rect.left + 3, rect.top + 2, rect.left + 6, rect.bottom - 2};
        (void)DrawEdge(dc, &ridge, BDR_RAISEDINNER, BF_RECT);
        OffsetRect(&ridge, 4, 0);
    } else {
        ridge = RECT{rect.left + 2, rect.top + 3, rect.right - 2, rect.top + 6};
        (void)DrawEdge(dc, &ridge, BDR_RAISEDINNER, BF_RECT);
        OffsetRect(&ridge, 0, 4);
    }
    (void)DrawEdge(dc, &ridge, BDR_RAISEDINNER, BF_RECT);
}

namespace classlib_forms::detail {

namespace {

bool TakesClient(TWinControl& site, TControl& client)
{
    if (!site.DockSite())
        return false;
    // GetSiteInfo may clear this flag to refuse the client.
    bool canDock = true;
    site.GetSiteInfo(client, canDock);
    return canDock;
}

} // namespace

TWinControl* DockSiteAt(TControl& control, TPoint screen)
{
    TWinControl* site = TWinControl::FindControl(WindowFromPoint(screen));
    // Climbs from the window under the point to the nearest ancestor that accepts the control.
    while (site && !TakesClient(*site, control))
        site = site->Parent();
    // Rejects any site that is the control itself or lies inside it, so a control cannot dock into
    // itself.
    for (const TWinControl* up = site; up; up = up->Parent())
        if (up == &control)
            return nullptr;
    return site;
}

TRect DockRectOn(TWinControl& site, TControl& control, TPoint screen, TPoint offset)
{
    // The client as it stands, moved with the mouse.
    const TPoint origin = control.ClientToScreen(TPoint{0, 0});
    const int left = origin.x + offset.x;
    const int top = origin.y + offset.y;
    TRect rect{left, top, left + control.Width(), top + control.Height()};
    // The site may reshape the rectangle to show where the client would land.
    site.DockOver(control, screen, rect);
    return rect;
}

void PressDockGrabber(TWinControl& site, TPoint client)
{
    if (!site.DockSite())
        return;
    // A press on a close button does not start a drag.
    if (TDockTree* tree = site.DockManager(); tree && !tree->CloseButtonAt(client))
        if (TControl* grabbed = tree->GrabberAt(client))
            grabbed->BeginDrag(false);
}

} // namespace classlib_forms::detail

TRect DockDragRect() { return classlib_forms::detail::CurrentDockRect(); }
