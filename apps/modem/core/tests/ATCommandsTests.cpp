/*
 * Tests the AT command senders against exact texts. Each sender must queue one ckAnswered record
 * whose Cmd is the literal command, whose Data is either that text or empty, and whose kind
 * matches. Further cases check InitialModem's state change, the DTMF key set, and the refusal of
 * numbers and values that would break a command line. They also check SendSMS's length and
 * queue-full limits. Every test uses a ten-slot TBuffer guarded by the fixture's critical section.
 */
#include "apps/modem/core/ATCommands.h"
#include "apps/modem/core/SmsText.h"

#include "apps/modem/core/ApplicationState.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

class ATCommandsTest : public ::testing::Test {
protected:
    ATCommandsTest() { InitializeCriticalSection(&m_lock); }
    ~ATCommandsTest() override { DeleteCriticalSection(&m_lock); }

    // Empties the queue from its head and returns the records in queue order, so each table row
    // starts with an empty queue.
    std::vector<TCommand> Drain()
    {
        std::vector<TCommand> records;
        while (!m_queue.IsEmpty()) {
            records.push_back(m_queue.Head());
            (void)m_queue.Remove(0);
        }
        return records;
    }

    CRITICAL_SECTION m_lock;
    // Ten slots, so the eleventh SendSMS in the last test finds the queue full.
    TBuffer m_queue{10, m_lock};
    TApplicationState m_state;
};

// One table row: a label for failure messages, the call that queues, the expected Cmd, whether
// Data must equal Cmd or be empty, and the expected kind.
struct Golden {
    const char* sender;
    std::function<void(TBuffer&)> send;
    std::string cmd;
    bool dataIsCmd;
    TModemCommand command;
};

TEST_F(ATCommandsTest, EverySenderQueuesItsExactText)
{
    using C = TModemCommand;
    // clang-format off
    const std::vector<Golden> table = {
        {"SendATE0", [](TBuffer& q) { SendATE0(q); }, "ATE0\r\n", true, C::EchoOff},
        {"SendCSQ", [](TBuffer& q) { SendCSQ(q); }, "AT+CSQ\r\n", true, C::SignalQuality},
        {"routing", [](TBuffer& q) { SendNewMessageRouting(q); }, "AT$QCNMI=1,2,0\r\n", false, C::NewMessageRouting},
        {"SendATD", [](TBuffer& q) { (void)SendATD(q, "5551234"); }, "AT+CDV5551234\r", true, C::Dial},
        {"SendATD empty", [](TBuffer& q) { (void)SendATD(q, ""); }, "AT+CDV\r", true, C::Dial},
        {"SendATD data", [](TBuffer& q) { (void)SendATD(q, "#777"); }, "AT+CDV#777\r", true, C::Dial},
        {"SendATA", [](TBuffer& q) { SendATA(q); }, "AT$QCCAV\r\n", true, C::Answer},
        {"SendATH", [](TBuffer& q) { SendATH(q); }, "AT$QCCHV\r", true, C::HangUp},
        {"SendCallerID", [](TBuffer& q) { SendCallerID(q); }, "AT+CLCC\r", true, C::CallerId},
        {"SendVolume 0", [](TBuffer& q) { (void)SendVolume(q, "0"); }, "AT+CLVL=0\r", true, C::Volume},
        {"SendVolume 6", [](TBuffer& q) { (void)SendVolume(q, "6"); }, "AT+CLVL=6\r", true, C::Volume},
        {"SendVolume 12", [](TBuffer& q) { (void)SendVolume(q, "12"); }, "AT+CLVL=12\r", true, C::Volume},
        {"SendVolume 18", [](TBuffer& q) { (void)SendVolume(q, "18"); }, "AT+CLVL=18\r", true, C::Volume},
        {"SendVolume 24", [](TBuffer& q) { (void)SendVolume(q, "24"); }, "AT+CLVL=24\r", true, C::Volume},
        {"SendMute on", [](TBuffer& q) { SendMute(q, true); }, "AT+CMUT=1\r", true, C::Mute},
        {"SendMute off", [](TBuffer& q) { SendMute(q, false); }, "AT+CMUT=0\r", true, C::Mute},
        {"SendSMS", [](TBuffer& q) { (void)SendSMS(q, "5551234", "Hello"); }, "AT$QCMGS=\"5551234\"\rHello\x1A", true, C::SendSms},
        {"SendSMS empty", [](TBuffer& q) { (void)SendSMS(q, "5551234", ""); }, "AT$QCMGS=\"5551234\"\r\x1A", true, C::SendSms},
        {"SendSMS cleaned", [](TBuffer& q) { (void)SendSMS(q, "1", "a\x1A" "b\x1B" "c\r\nd"); }, "AT$QCMGS=\"1\"\rabcd\x1A", true, C::SendSms},
        {"waiting on", [](TBuffer& q) { (void)SendFeatureCode(q, TFeatureCode::CallWaitingOn); }, "AT+CDV*74\r", true, C::Dial},
        {"waiting off", [](TBuffer& q) { (void)SendFeatureCode(q, TFeatureCode::CallWaitingOff); }, "AT+CDV*740\r", true, C::Dial},
        {"forward all", [](TBuffer& q) { (void)SendFeatureCode(q, TFeatureCode::ForwardAll, "5550001"); }, "AT+CDV*725550001\r", true, C::Dial},
        {"forward busy", [](TBuffer& q) { (void)SendFeatureCode(q, TFeatureCode::ForwardBusy, "5550002"); }, "AT+CDV*905550002\r", true, C::Dial},
        {"forward no answer", [](TBuffer& q) { (void)SendFeatureCode(q, TFeatureCode::ForwardNoAnswer, "5550003"); }, "AT+CDV*925550003\r", true, C::Dial},
        {"forward no response", [](TBuffer& q) { (void)SendFeatureCode(q, TFeatureCode::ForwardNoResponse, "5550004"); }, "AT+CDV*685550004\r", true, C::Dial},
        {"forward all off", [](TBuffer& q) { (void)SendFeatureCode(q, TFeatureCode::ForwardAllOff); }, "AT+CDV*720\r", true, C::Dial},
        {"forward busy off", [](TBuffer& q) { (void)SendFeatureCode(q, TFeatureCode::ForwardBusyOff); }, "AT+CDV*900\r", true, C::Dial},
        {"forward no answer off", [](TBuffer& q) { (void)SendFeatureCode(q, TFeatureCode::ForwardNoAnswerOff); }, "AT+CDV*920\r", true, C::Dial},
        {"forward no response off", [](TBuffer& q) { (void)SendFeatureCode(q, TFeatureCode::ForwardNoResponseOff); }, "AT+CDV*680\r", true, C::Dial},
        {"cancel all", [](TBuffer& q) { (void)SendFeatureCode(q, TFeatureCode::CancelAllForwarding); }, "AT+CDV*730\r", true, C::Dial},
        {"SendMin", [](TBuffer& q) { (void)SendMin(q, "1234567890"); }, "AT+WMIN=1234567890\r\n", false, C::Min},
    };
    // clang-format on
    for (const Golden& golden : table) {
        // All rows share the fixture queue; the ASSERT stops on a sender that queued none or
        // several.
        golden.send(m_queue);
        const std::vector<TCommand> queued = Drain();
        ASSERT_EQ(queued.size(), 1u) << golden.sender;
        EXPECT_EQ(queued[0].Cmd, golden.cmd) << golden.sender;
        // The routing and SendMin rows expect empty Data.
        EXPECT_EQ(queued[0].Data, golden.dataIsCmd ? golden.cmd : "") << golden.sender;
        EXPECT_EQ(queued[0].Kind, ckAnswered) << golden.sender;
        EXPECT_EQ(queued[0].Command, golden.command) << golden.sender;
    }
}

TEST_F(ATCommandsTest, InitialModemQueuesEchoOffWithEmptyDataAndMarksTheModemInitialised)
{
    m_state.ModemState = TModemState::PortOpened;
    // Unlike SendATE0, whose Data repeats the command, InitialModem queues ATE0 with empty Data
    // and moves ModemState from PortOpened to Initialised.
    InitialModem(m_queue, m_state);
    EXPECT_EQ(m_state.ModemState, TModemState::Initialised);
    const std::vector<TCommand> queued = Drain();
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_EQ(queued[0].Cmd, "ATE0\r\n");
    EXPECT_EQ(queued[0].Data, "");
    EXPECT_EQ(queued[0].Command, TModemCommand::EchoOff);
}

TEST_F(ATCommandsTest, EveryDtmfKeyHasItsTextAndOtherCharactersQueueNothing)
{
    // Digits, star and hash each queue AT+VTS= followed by the key and CR.
    for (const char key : std::string("0123456789*#")) {
        EXPECT_TRUE(SendDTMF(m_queue, key)) << key;
        const std::vector<TCommand> queued = Drain();
        ASSERT_EQ(queued.size(), 1u);
        EXPECT_EQ(queued[0].Cmd, std::string("AT+VTS=") + key + "\r");
    }
    // Letters, plus, space, CR and Ctrl-Z return false and leave the queue empty.
    for (const char key : std::string("aA+ \r\x1A")) {
        EXPECT_FALSE(SendDTMF(m_queue, key)) << int(key);
        EXPECT_TRUE(m_queue.IsEmpty());
    }
}

TEST_F(ATCommandsTest, NumbersThatWouldBreakTheCommandAreRefused)
{
    for (const char* number :
         {"555\"1", "555\r", "555;ATH", "12\x1A", "NULL", "Anonymous", "12345678901234567890123456789012345678901"}) {
        EXPECT_FALSE(IsDialString(number)) << number;
        EXPECT_FALSE(SendATD(m_queue, number)) << number;
        EXPECT_FALSE(SendSMS(m_queue, number, "hi")) << number;
        EXPECT_FALSE(SendFeatureCode(m_queue, TFeatureCode::ForwardAll, number)) << number;
    }
    // 7 is refused, where 0, 6, 12, 18 and 24 pass in the golden table.
    EXPECT_FALSE(SendVolume(m_queue, "7"));
    // SendMin refuses a letter, an empty value and 11 digits; the golden table accepts 10 digits.
    EXPECT_FALSE(SendMin(m_queue, "12a"));
    EXPECT_FALSE(SendMin(m_queue, ""));
    EXPECT_FALSE(SendMin(m_queue, "12345678901"));
    EXPECT_TRUE(m_queue.IsEmpty());
    // Plus, star and hash are allowed in a dial string.
    EXPECT_TRUE(IsDialString("+1*72#0"));
}

TEST_F(ATCommandsTest, SendSmsReportsAFullQueueAndATextThatCannotFit)
{
    // The text length that brings the command for number "1" to exactly MaxCmdLength: the 14
    // characters of AT$QCMGS="1", CR and Ctrl-Z are taken off.
    const std::string longest(TBuffer::MaxCmdLength - std::string("AT$QCMGS=\"1\"\r\x1A").size(), 'x');
    EXPECT_TRUE(CanSendSms("1", longest));
    EXPECT_FALSE(CanSendSms("1", longest + "x"));
    // A refused send queues nothing.
    EXPECT_FALSE(SendSMS(m_queue, "1", longest + "x"));
    EXPECT_TRUE(m_queue.IsEmpty());
    // A full message of the widest characters.
    std::string emoji;
    // 160 characters of four bytes each, 640 bytes, which the test requires to fit with a
    // 16-character number.
    for (std::size_t n = 0; n < SmsTextLimit; ++n)
        emoji += "\xF0\x9F\x98\x80";
    EXPECT_TRUE(CanSendSms("+123456789012345", emoji));

    // Ten sends fill the ten slots; the eleventh returns false and Count stays at 10.
    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE(SendSMS(m_queue, "1", "x"));
    EXPECT_FALSE(SendSMS(m_queue, "1", "x"));
    EXPECT_EQ(m_queue.Count(), 10);
}

} // namespace
