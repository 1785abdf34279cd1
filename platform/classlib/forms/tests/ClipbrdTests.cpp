/*
 * Exercises the clipboard wrapper returned by Clipboard() against the real system clipboard. It
 * covers text round trips and truncated buffer reads, several formats written in one explicit
 * Open/Close session, refusal when another window holds the clipboard, and bitmaps passed between
 * TBitmap, the clipboard and TPicture. Most checks read back through the wrapper and also through
 * raw Win32 calls such as GetOpenClipboardWindow, so they see the state other programs would see.
 */
#include "ControlsTestClasses.h"

#include "platform/classlib/core/AllocateHWnd.h"
#include "platform/classlib/forms/Clipbrd.h"
#include "platform/classlib/forms/graphics/GraphicsBitmap.h"
#include "platform/classlib/forms/graphics/GraphicsPicture.h"

#include <cstring>

namespace {

using ClipbrdTest = ControlsFixture;

TEST_F(ClipbrdTest, TextRoundTripsThroughTheClipboard)
{
    // The CRLF inside the string shows that line breaks survive the round trip unchanged.
    Clipboard()->SetAsText("Norra 1x\r\nline two");
    EXPECT_TRUE(Clipboard()->HasFormat(CF_TEXT));
    EXPECT_EQ(Clipboard()->AsText(), "Norra 1x\r\nline two");

    char buffer[6];
    // A 6-byte buffer holds 5 characters plus the terminator. GetTextBuf copies "Norra" and
    // returns 5, the number of characters copied, not the full text length.
    EXPECT_EQ(Clipboard()->GetTextBuf(buffer, sizeof(buffer)), 5);
    EXPECT_STREQ(buffer, "Norra");
    // SetTextBuf replaces the whole clipboard text, so no trace of the longer earlier text
    // remains.
    Clipboard()->SetTextBuf("short");
    EXPECT_EQ(Clipboard()->AsText(), "short");

    // After Clear, CF_TEXT is absent and AsText yields an empty string rather than throwing.
    Clipboard()->Clear();
    EXPECT_FALSE(Clipboard()->HasFormat(CF_TEXT));
    EXPECT_EQ(Clipboard()->AsText(), "");
}

TEST_F(ClipbrdTest, OneSessionHoldsSeveralFormatsAndARegisteredOneTravelsAsAHandle)
{
    // A registered format gets an id at or above CF_REGISTEREDFIRST, which separates it from the
    // predefined CF_ values.
    const UINT format = RegisterClipboardFormatA("VCLDBIF");
    ASSERT_GE(format, CF_REGISTEREDFIRST);
    // This is a four-byte moveable global block. It is unlocked before being handed over, and the
    // test never frees it after passing it to SetAsHandle.
    const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 4);
    std::memcpy(GlobalLock(block), "\x01\x02\x03\x04", 4);
    (void)GlobalUnlock(block);

    // Text is first written in its own session, so the later session must replace it: the final
    // AsText is "cells", not "before".
    Clipboard()->SetAsText("before");
    // Inside the explicit session, both SetAsText and SetAsHandle must land together. The later
    // checks for "cells" and for the registered format confirm both.
    Clipboard()->Open();
    Clipboard()->Open(); // nested: only the outer pair counts
    Clipboard()->SetAsText("cells");
    Clipboard()->SetAsHandle(format, block);
    Clipboard()->Close();
    // After the inner Close the clipboard is still open. Only the second Close, which matches the
    // first Open, releases it.
    EXPECT_EQ(GetOpenClipboardWindow() != nullptr, true);
    Clipboard()->Close();
    EXPECT_EQ(GetOpenClipboardWindow(), nullptr);
    // A Close with no open session must not throw or disturb the reads that follow.
    Clipboard()->Close(); // an extra Close does nothing

    EXPECT_EQ(Clipboard()->AsText(), "cells");
    ASSERT_TRUE(Clipboard()->HasFormat(format));
    // The test expects the returned block to report exactly the 4 bytes that were allocated.
    const auto data = static_cast<HGLOBAL>(Clipboard()->GetAsHandle(format));
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(GlobalSize(data), 4u);
    bool formatListed = false;
    // Formats(i) enumerates every format now present, and the registered id must be among them.
    for (int i = 0; i < Clipboard()->FormatCount(); ++i)
        formatListed = formatListed || Clipboard()->Formats(i) == format;
    EXPECT_TRUE(formatListed);
    // An index one past the end yields 0 rather than failing.
    EXPECT_EQ(Clipboard()->Formats(Clipboard()->FormatCount()), 0u);
}

TEST_F(ClipbrdTest, AClipboardHeldByAnotherWindowCannotBeOpened)
{
    // A second hidden window takes the clipboard through the raw API, so the wrapper's own open
    // attempt is refused.
    const HWND other = AllocateHWnd([](TMessage&) {});
    ASSERT_TRUE(OpenClipboard(other));
    // SetAsText must throw EClipboardException with this exact message. Reaching ADD_FAILURE means
    // nothing was thrown.
    try {
        Clipboard()->SetAsText("lost");
        ADD_FAILURE() << "no exception";
    } catch (const EClipboardException& error) {
        EXPECT_STREQ(error.what(), "Cannot open clipboard");
    }
    (void)CloseClipboard();
    DeallocateHWnd(other);
    Clipboard()->SetAsText("kept");
    EXPECT_EQ(Clipboard()->AsText(), "kept");
}

TEST_F(ClipbrdTest, ABitmapGoesThereAndComesBack)
{
    TBitmap source;
    // A 24-bit 4x3 bitmap with one red pixel at (2,1) is small enough to compare exactly after the
    // trip.
    source.SetPixelFormat(pf24bit);
    source.SetWidth(4);
    source.SetHeight(3);
    source.Canvas()->SetPixels(2, 1, clRed);
    // Assigning a bitmap publishes both CF_BITMAP and CF_DIB.
    Clipboard()->Assign(&source);
    EXPECT_TRUE(Clipboard()->HasFormat(CF_BITMAP));
    EXPECT_TRUE(Clipboard()->HasFormat(CF_DIB));

    TPicture picture;
    // TPicture reads a graphic from the clipboard. The red pixel at (2,1) shows that pixels were
    // carried, not just the size.
    picture.Assign(Clipboard());
    ASSERT_NE(picture.Graphic(), nullptr);
    EXPECT_EQ(picture.Width(), 4);
    EXPECT_EQ(picture.Height(), 3);
    EXPECT_EQ(picture.Bitmap()->Canvas()->Pixels(2, 1), clRed);

    // With only text on the clipboard, assigning it to a bitmap throws EInvalidGraphic.
    Clipboard()->SetAsText("no picture");
    TBitmap target;
    EXPECT_THROW(target.Assign(Clipboard()), EInvalidGraphic);
}

} // namespace
