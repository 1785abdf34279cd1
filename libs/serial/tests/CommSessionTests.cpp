/*
 * Drives a simulated modem end to end through the serial component on the calling thread's message
 * queue. The fixture plugs in a modem with a short SMS delay. MakeComm then opens it by port name
 * with the manager's settings and records its events. Exchange writes bytes and waits for the
 * first block received after a mark that contains the expected text. One test walks an AT session:
 * echo off, signal query, sending an SMS and an incoming call. The other unplugs the modem,
 * expects exactly one hangup notice, then replugs it and reopens the port.
 */
#include "CommTestSupport.h"

#include "tests/support/devices/FakeDevices.h"
#include "tools/fakemodem/lib/FakeModem.h"

#include <filesystem>

namespace {

using namespace std::chrono_literals;

// The simulated modem found through the registry overlay as COM12, driven the way the manager
// drives it: bytes out through WriteCommData, answers back as OnReceiveData blocks.
class ModemSessionTest : public CommTestBase {
protected:
    ModemSessionTest()
    {
        ModemSettings settings;
        settings.smsDelay = 50ms;
        m_modem = m_devices.PlugInModem(settings);
        MakeComm("COM12");
    }
    // Without this explicit order, m_modem, a member of this class, would be destroyed before the
    // base destructor resets m_comm, leaving the component open on a modem that is already gone.
    ~ModemSessionTest() override
    {
        m_comm.reset();
        m_modem.reset();
    }

    // The first block, from those arriving after `mark`, that contains `expected`.
    std::string AwaitBlock(std::size_t mark, const std::string& expected)
    {
        std::string found;
        // Each block is searched on its own, so text split across two deliveries is never matched.
        // Scanning from mark skips blocks that answered earlier exchanges.
        const bool arrived = PumpUntil([&] {
            for (std::size_t i = mark; i < m_notices.blocks.size(); ++i)
                if (m_notices.blocks[i].find(expected) != std::string::npos) {
                    found = m_notices.blocks[i];
                    return true;
                }
            return false;
        });
        // On timeout the failure carries the modem's transcript and found stays empty, so later
        // substring checks fail too.
        EXPECT_TRUE(arrived) << "no block with \"" << expected << "\"\n" << m_modem->GetTranscript().Text();
        return found;
    }

    std::string Exchange(const std::string& bytes, const std::string& expected)
    {
        // The mark is taken before writing, so no answer to these bytes can land before it.
        const std::size_t mark = m_notices.blocks.size();
        EXPECT_TRUE(m_comm->WriteCommData(bytes.data(), bytes.size()));
        return AwaitBlock(mark, expected);
    }

    FakeDevices m_devices;
    std::unique_ptr<FakeModem> m_modem;
};

TEST_F(ModemSessionTest, InitSignalSmsAndIncomingCall)
{
    m_modem->SetSignal(21);
    m_comm->StartComm();

    // Echo is still on when ATE0 arrives, so the command comes back ahead of its OK.
    EXPECT_EQ(Exchange("ATE0\r", "OK"), "ATE0\r\r\nOK\r\n");
    const std::string signal = Exchange("AT+CSQ\r", "OK");
    // With echo off each answer opens with CR LF, so the 21 given to SetSignal starts at offset 2.
    EXPECT_EQ(signal.substr(0, 6), "\r\n21,9") << "the value sits at [2]";

    // The prompt follows CR LF, at offset 2.
    EXPECT_EQ(Exchange("AT$QCMGS=\"5551234\"\r", ">").substr(2, 1), ">");
    // The \x1A byte ends the message text; ExpectSmsText below returns the text without it.
    const std::string confirmation = Exchange("See you at six\x1A", "$QCMGS");
    // Offset 6 in "\r\n$QCMGS" is past CR, LF, '$', 'Q', 'C', 'M', which leaves "GS".
    EXPECT_EQ(confirmation.substr(6, 2), "GS");
    EXPECT_EQ(m_modem->ExpectSmsText(), "See you at six");

    const std::size_t mark = m_notices.blocks.size();
    m_modem->Ring("5551234");
    EXPECT_EQ(AwaitBlock(mark, "RING").substr(2, 2), "RI");
    EXPECT_NE(Exchange("AT+CLCC\r", "OK").find("\"5551234\""), std::string::npos);
    // A ring and the call query must not count as a hangup.
    EXPECT_EQ(m_notices.hangups, 0);
}

TEST_F(ModemSessionTest, UnpluggedModemGivesOneHangupNotice)
{
    m_comm->StartComm();
    EXPECT_EQ(Exchange("ATE0\r", "OK"), "ATE0\r\r\nOK\r\n");

    m_modem->Unplug();
    // First wait for the hangup, then for writes to fail. PumpPending drains anything still
    // queued, so a second notice would be counted before the check.
    ASSERT_TRUE(PumpUntil([&] { return m_notices.hangups > 0; }));
    ASSERT_TRUE(PumpUntil([&] { return !m_comm->WriteCommData("AT\r", 3); }));
    PumpPending();
    EXPECT_EQ(m_notices.hangups, 1);

    // The same component is stopped, the modem replugged, and the port started again.
    m_comm->StopComm();
    m_modem->Plug();
    m_comm->StartComm();
    EXPECT_NE(Exchange("AT\r", "OK").find("OK"), std::string::npos);
}

} // namespace
