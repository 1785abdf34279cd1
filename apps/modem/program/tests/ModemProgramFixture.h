#pragma once

#include "apps/modem/app/MainForm.h"
#include "apps/modem/app/Welcome.h"
#include "libs/skin/SkinManage.h"
#include "platform/classlib/forms/Forms.h"
#include "platform/winapi/comm/Comm.h"
#include "platform/winapi/display/headless/HeadlessDisplay.h"
#include "platform/winapi/kernel/Threads.h"
#include "platform/winapi/user/WinUser.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TempDir.h"
#include "tests/support/devices/FakeDevices.h"
#include "tools/fakemodem/lib/FakeModem.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <type_traits>

inline constexpr const char* Ready = "USB Modem ready.";

// The manager's main window on the headless screen, started as the program starts it, beside a
// simulated modem on a pseudo-terminal that the device view presents as COM7. Everything the
// program keeps on disk lies in a temporary folder, the user's folders included.
class ModemProgramFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        (void)SelectHeadlessDisplay();
        Application->Initialize();
        RegisterModemClasses();
    }

    ModemProgramFixture()
    {
        UsePrivateUserFolders(m_environment, m_dir.Path());
        SetProgramFolder(m_dir.Path().string() + "/");
        SetCommLockFolder(m_dir.Path().string());
        Application->SetShowExceptionHook(
            [this](const std::string& text, const std::string&) { m_errors += text + "\n"; });
    }

    ~ModemProgramFixture() override
    {
        CloseForm();
        // Each test starts the skin engine afresh, as a program would.
        FreeSkinManager();
        m_modem.reset();
        Application->SetShowExceptionHook(nullptr);
        SetCommLockFolder("");
        SetProgramFolder("");
    }

    // The simulated modem plugged in, answering quickly.
    void PlugModem(int signal)
    {
        using namespace std::chrono_literals;
        ModemSettings settings;
        settings.signal = signal;
        settings.smsDelay = 20ms;
        settings.dialDelay = 20ms;
        m_modem = m_devices.PlugInModem(settings, "COM7");
    }

    // The program's start: the splash, then the main window, shown.
    void StartProgram()
    {
        FW = static_cast<TFW*>(TCustomForm::Create(TFW::StaticClass(), nullptr));
        m_form.reset(static_cast<TMainForm*>(TCustomForm::Create(TMainForm::StaticClass(), nullptr)));
        m_form->Show();
    }

    void CloseForm()
    {
        if (!m_form)
            return;
        m_form->Close();
        m_form.reset();
    }

    [[nodiscard]] std::string PortStatus() const { return m_form->StatusText(0); }
    [[nodiscard]] std::string NetworkStatus() const { return m_form->StatusText(1); }

    // Handles the window's messages until `done` holds; false after `limit`.
    [[nodiscard]] bool PumpUntil(const std::function<bool()>& done,
                                 std::chrono::seconds limit = std::chrono::seconds(120))
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            (void)MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
            Application->ProcessMessages();
        }
        return true;
    }

    // Runs `wait`, one of the simulated modem's blocking waits (ExpectCommand, ...), on a thread of
    // its own while this thread handles the window's messages, and gives back what it returned or
    // throws what it threw. The modem's answers reach the program's command worker through this
    // thread: blocked here, it would hold back the answer the next command waits for, and the
    // command would time out instead.
    template <typename Wait>
    std::invoke_result_t<Wait&> AwaitModem(Wait wait)
    {
        std::packaged_task<std::invoke_result_t<Wait&>()> task(std::move(wait));
        auto result = task.get_future();
        const std::jthread waiter([&task, gui = GetCurrentThreadId()] {
            task();
            (void)PostThreadMessageA(gui, WM_NULL, 0, 0);
        });
        (void)PumpUntil([&] { return result.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
        return result.get();
    }

    // The screen as it is now, into build/modem-<name>.png, for a person to look at.
    void SaveScreenshot(const std::string& name)
    {
        Application->ProcessMessages();
        const auto path = std::filesystem::path(MODEM_TEST_PICTURES) / ("modem-" + name + ".png");
        std::filesystem::create_directories(path.parent_path());
        auto* headless = dynamic_cast<HeadlessDisplay*>(&Display());
        ASSERT_NE(headless, nullptr);
        EXPECT_TRUE(headless->SaveScreenPng(path));
    }

    [[nodiscard]] std::string Transcript() { return m_modem ? m_modem->GetTranscript().Text() : std::string(); }

    TempDir m_dir;
    FakeDevices m_devices;
    ScopedEnvironment m_environment;
    std::unique_ptr<FakeModem> m_modem;
    std::unique_ptr<TMainForm> m_form;
    std::string m_errors;
};
