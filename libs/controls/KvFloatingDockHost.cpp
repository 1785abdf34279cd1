/*
 * Floats a docked control into a new tool window, placed so that its client area covers the
 * control's spot on the screen, and docks the control there to fill that client area. The window
 * is released once the control undocks from it.
 */
#include "libs/controls/KvFloatingDockHost.h"

TKvFloatingDockHost::TKvFloatingDockHost(TComponent* owner) : TForm(owner) { SetBorderStyle(bsSizeToolWin); }

TKvFloatingDockHost& TKvFloatingDockHost::Float(TControl& client)
{
    const TPoint origin = client.ClientToScreen(TPoint{0, 0});
    auto* host = new TKvFloatingDockHost(client.Owner());
    host->SetCaption(client.Text());
    host->SetClientWidth(client.Width());
    host->SetClientHeight(client.Height());
    host->SetLeft(origin.x);
    host->SetTop(origin.y);
    // The frame goes round the place, so that the control itself stays put.
    (void)host->Handle();
    const TPoint inner = host->ClientToScreen(TPoint{0, 0});
    // For example, with origin (100,80) and the client at (104,103), the window moves to (96,57),
    // which puts the client at (100,80).
    host->SetBounds(2 * origin.x - inner.x, 2 * origin.y - inner.y, host->Width(), host->Height());
    client.ManualDock(host);
    host->Show();
    return *host;
}

void TKvFloatingDockHost::DockDrop(TControl& client, TPoint /*drop*/)
{
    client.SetParent(this);
    client.SetAlign(alClient);
}

void TKvFloatingDockHost::ClientUndocked(TControl& client)
{
    TForm::ClientUndocked(client);
    Release();
}
