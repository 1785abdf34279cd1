/*
 * Tests the window subclass chain kept by SetWindowSubclass. Subclasses run latest first with
 * their own data, DefSubclassProc passes a message to the next one and finally to the window's
 * procedure, and removing the last one restores the original procedure. The procedures record what
 * they see in the shared Trace string and answer with numbers that encode the order of the chain.
 * The fixture's logged window records which messages reach its own procedure. SetUp clears both
 * records, so each test starts empty.
 */
#include "platform/winapi/display/headless/HeadlessDisplay.h"
#include "tests/support/windows/MessageLog.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// What the subclass procedures saw, as "<id>:<message - WM_USER>" entries.
std::string& Trace()
{
    // One string shared by every procedure and every test; SetUp clears it.
    static std::string trace;
    return trace;
}

// WM_USER is noted as 0 and WM_USER + 1 as 1, so "2:0 " means subclass 2 saw WM_USER.
void Note(UINT_PTR id, UINT message) { Trace() += std::to_string(id) + ":" + std::to_string(message - WM_USER) + " "; }

// Passes WM_USER on and answers ten times the answer below it plus its data.
LRESULT Tagging(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id, DWORD_PTR refData)
{
    if (message != WM_USER)
        return DefSubclassProc(hwnd, message, wParam, lParam);
    Note(id, message);
    // With subclass 2 over 1 over a window that answers 0, subclass 1 gives 10 * 0 + 1 = 1 and
    // subclass 2 gives 10 * 1 + 2 = 12.
    return 10 * DefSubclassProc(hwnd, message, wParam, lParam) + static_cast<LRESULT>(refData);
}

// Removes itself and Tagging 1 as WM_USER comes, then passes it on.
LRESULT RemovingBoth(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id, DWORD_PTR)
{
    if (message == WM_USER) {
        Note(id, message);
        (void)RemoveWindowSubclass(hwnd, &Tagging, 1);
        (void)RemoveWindowSubclass(hwnd, &RemovingBoth, id);
    }
    // Both subclasses were removed just above, so passing on must skip Tagging 1 and reach the
    // window's procedure.
    return DefSubclassProc(hwnd, message, wParam, lParam);
}

// Sends its window a second message before it passes WM_USER on, then passes it on again.
LRESULT Reentering(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR)
{
    if (message != WM_USER)
        return DefSubclassProc(hwnd, message, wParam, lParam);
    (void)SendMessageA(hwnd, WM_USER + 1, 0, 0);
    // The WM_USER + 1 sent just above has already walked the whole chain from the top. WM_USER is
    // then passed on twice, and with Noting below answering 5 each time, the sum is 10.
    const LRESULT first = DefSubclassProc(hwnd, message, wParam, lParam);
    return first + DefSubclassProc(hwnd, message, wParam, lParam);
}

// Notes the user messages and answers WM_USER itself with 5.
LRESULT Noting(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id, DWORD_PTR)
{
    if (message >= WM_USER)
        Note(id, message);
    // WM_USER stops here with 5, so it never reaches the window's procedure; every other message
    // is passed on.
    return message == WM_USER ? 5 : DefSubclassProc(hwnd, message, wParam, lParam);
}

class SubclassTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        (void)SelectHeadlessDisplay();
        RegisterLoggedClass();
        m_window = CreateWindowExA(0, LOGGED_CLASS, "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(m_window, nullptr);
        Trace().clear();
        MessageLog::Instance().Clear();
    }
    void TearDown() override { (void)DestroyWindow(m_window); }

    // Counts the user messages that the window's own logging procedure received, which shows
    // whether a message got past the chain.
    [[nodiscard]] int UserMessagesLogged() const
    {
        int count = 0;
        for (const auto& entry : MessageLog::Instance().Entries())
            count += entry.hwnd == m_window && entry.message >= WM_USER ? 1 : 0;
        return count;
    }

    HWND m_window = nullptr;
};

TEST_F(SubclassTest, SubclassesRunLatestFirstWithTheirDataAndTheLastToGoGivesTheProcedureBack)
{
    const LONG_PTR original = GetWindowLongPtrA(m_window, GWLP_WNDPROC);
    ASSERT_TRUE(SetWindowSubclass(m_window, &Tagging, 1, 1));
    ASSERT_TRUE(SetWindowSubclass(m_window, &Tagging, 2, 2));
    // 10 * (10 * 0 + 1) + 2 = 12.
    EXPECT_EQ(SendMessageA(m_window, WM_USER, 0, 0), 12);
    EXPECT_EQ(Trace(), "2:0 1:0 ");
    EXPECT_EQ(UserMessagesLogged(), 1) << "the window's own procedure answers last";
    // Outside the window's messages, passing one on goes straight to the window's procedure.
    EXPECT_EQ(DefSubclassProc(m_window, WM_USER, 0, 0), 0);
    EXPECT_EQ(UserMessagesLogged(), 2);
    EXPECT_EQ(Trace(), "2:0 1:0 ");

    // Setting one again changes its data, not its place.
    ASSERT_TRUE(SetWindowSubclass(m_window, &Tagging, 1, 3));
    DWORD_PTR data = 0;
    EXPECT_TRUE(GetWindowSubclass(m_window, &Tagging, 1, &data));
    EXPECT_EQ(data, 3u);
    // Subclass 1 keeps its place below 2, so the answer becomes 10 * (10 * 0 + 3) + 2 = 32.
    EXPECT_EQ(SendMessageA(m_window, WM_USER, 0, 0), 32);

    EXPECT_TRUE(RemoveWindowSubclass(m_window, &Tagging, 2));
    // A second removal finds nothing and fails.
    EXPECT_FALSE(RemoveWindowSubclass(m_window, &Tagging, 2));
    // While one subclass remains, the window's procedure is still the chain's, not the original.
    EXPECT_NE(GetWindowLongPtrA(m_window, GWLP_WNDPROC), original);
    EXPECT_TRUE(RemoveWindowSubclass(m_window, &Tagging, 1));
    EXPECT_FALSE(GetWindowSubclass(m_window, &Tagging, 1, &data));
    // Removing the last subclass gives the original procedure back.
    EXPECT_EQ(GetWindowLongPtrA(m_window, GWLP_WNDPROC), original);
    EXPECT_EQ(SendMessageA(m_window, WM_USER, 0, 0), 0);
}

TEST_F(SubclassTest, ASubclassRemovedWhileTheMessageIsUnderWayIsSkippedAndTheMessageGoesOn)
{
    ASSERT_TRUE(SetWindowSubclass(m_window, &Tagging, 1, 1));
    ASSERT_TRUE(SetWindowSubclass(m_window, &RemovingBoth, 9, 0));
    // RemovingBoth was set last, so it runs first. It takes out both subclasses, so Tagging 1
    // never notes anything and the window's procedure answers 0.
    EXPECT_EQ(SendMessageA(m_window, WM_USER, 0, 0), 0);
    EXPECT_EQ(Trace(), "9:0 ");
    EXPECT_EQ(UserMessagesLogged(), 1);
    // LoggingProc is the logged class's procedure, given back once the chain is empty.
    EXPECT_EQ(GetWindowLongPtrA(m_window, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(&LoggingProc));
}

TEST_F(SubclassTest, MessagesSentFromInsideTheChainAndAMessagePassedOnTwiceWalkTheWholeChain)
{
    ASSERT_TRUE(SetWindowSubclass(m_window, &Noting, 1, 0));
    ASSERT_TRUE(SetWindowSubclass(m_window, &Reentering, 2, 0));
    EXPECT_EQ(SendMessageA(m_window, WM_USER, 0, 0), 10);
    // Noting sees WM_USER + 1 from the nested send, then WM_USER once for each time Reentering
    // passes it on.
    EXPECT_EQ(Trace(), "1:1 1:0 1:0 ");
}

TEST_F(SubclassTest, AProcedureSetOverTheChainKeepsItsPlaceWhenTheSubclassesGo)
{
    // Static, because a captureless lambda must still reach the procedure it replaced.
    static WNDPROC under = nullptr;
    const WNDPROC over = [](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
        return (message == WM_USER ? 100 : 0) + CallWindowProcA(under, hwnd, message, wParam, lParam);
    };
    ASSERT_TRUE(SetWindowSubclass(m_window, &Tagging, 1, 1));
    // over now sits above the chain and calls what SetWindowLongPtrA returned: 100 + (10 * 0 + 1)
    // = 101.
    under = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(m_window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(over)));
    EXPECT_EQ(SendMessageA(m_window, WM_USER, 0, 0), 101);
    EXPECT_TRUE(RemoveWindowSubclass(m_window, &Tagging, 1));
    // Removing the last subclass leaves over in place; the original is not put back over it.
    EXPECT_EQ(GetWindowLongPtrA(m_window, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(over));
    // Through under, the message still reaches the window's procedure: 100 + 0.
    EXPECT_EQ(SendMessageA(m_window, WM_USER, 0, 0), 100);
    // Both WM_USER sends reached the window's own procedure.
    EXPECT_EQ(UserMessagesLogged(), 2);
}

} // namespace
