/*
 * Tests the shared blinking list. A control joins it with Add and is asked through KM_BLINKQUERY
 * whether it blinks. Controls that answer nonzero get KM_BLINKTICK with phase 0 or 1 at each
 * switch. Each test shows the form, adds TBlinker controls owned by it, and advances time in
 * milliseconds. TearDown removes what is still listed and releases the empty shared list, so each
 * test starts without one.
 */
#include "KvFormFixture.h"

#include "libs/controls/KvBlinkingControlsList.h"
#include "platform/classlib/forms/Controls.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A control that answers the list's query with its Blinking flag and records the phases it is
// told of; it may free another control when told.
class TBlinker : public TGraphicControl {
public:
    explicit TBlinker(TComponent* owner) : TGraphicControl(owner) {}

    bool Blinking = true;
    std::vector<int> Phases;
    // When set, the tick handler removes this control from the list and deletes it, to show the
    // list copes with a member freed mid-tick.
    TBlinker* FreeOnTick = nullptr;

protected:
    void Dispatch(TMessage& message) override
    {
        if (message.Msg == KM_BLINKQUERY) {
            message.Result = Blinking ? 1 : 0;
            return;
        }
        if (message.Msg == KM_BLINKTICK) {
            Phases.push_back(static_cast<int>(message.WParam));
            if (FreeOnTick) {
                TKvBlinkingControlsList::Shared().Remove(FreeOnTick);
                delete FreeOnTick;
                FreeOnTick = nullptr;
            }
            return;
        }
        TGraphicControl::Dispatch(message);
    }
};

class BlinkingListTest : public KvFormFixture {
protected:
    void SetUp() override
    {
        KvFormFixture::SetUp();
        ShowForm();
    }
    void TearDown() override
    {
        // Only taken when the shared list still exists, so TearDown never makes one just to empty
        // it.
        for (TBlinker* blinker : m_blinkers)
            if (TKvBlinkingControlsList* list = TKvBlinkingControlsList::SharedIfMade())
                list->Remove(blinker);
        TKvBlinkingControlsList::ReleaseSharedIfEmpty();
        KvFormFixture::TearDown();
    }
    TBlinker* AddBlinker()
    {
        auto* blinker = new TBlinker(m_form.get());
        blinker->SetParent(m_form.get());
        TKvBlinkingControlsList::Shared().Add(blinker);
        m_blinkers.push_back(blinker);
        return blinker;
    }

    std::vector<TBlinker*> m_blinkers;
};

// The first switch comes at 500 ms, not 499, and sets phase 0; the next 500 ms gives phase 1. A
// control answering 0 gets no ticks yet stays listed, so Count is 3.
TEST_F(BlinkingListTest, ListedControlsThatBlinkChangeOnTheSameTickAndOthersAreLeftOut)
{
    TBlinker* first = AddBlinker();
    TBlinker* second = AddBlinker();
    TBlinker* still = AddBlinker();
    still->Blinking = false;
    Advance(499);
    EXPECT_TRUE(first->Phases.empty());
    Advance(1);
    EXPECT_EQ(first->Phases, std::vector<int>{0});
    EXPECT_EQ(second->Phases, std::vector<int>{0});
    Advance(500);
    EXPECT_EQ(first->Phases, (std::vector<int>{0, 1}));
    EXPECT_EQ(second->Phases, (std::vector<int>{0, 1}));
    EXPECT_TRUE(still->Phases.empty());
    EXPECT_EQ(TKvBlinkingControlsList::Shared().Count(), 3);
}

// Changing IntervalOn during the off phase leaves that phase at its old length; the next on phase
// lasts the new 200 ms before phase 0 returns.
TEST_F(BlinkingListTest, ANewOnIntervalTakesEffectAtTheNextSwitchToTheOnPhase)
{
    TBlinker* blinker = AddBlinker();
    Advance(500); // now off, for IntervalOff
    TKvBlinkingControlsList::Shared().SetIntervalOn(200);
    Advance(500); // now on, for the new 200 ms
    EXPECT_EQ(blinker->Phases, (std::vector<int>{0, 1}));
    Advance(200);
    EXPECT_EQ(blinker->Phases, (std::vector<int>{0, 1, 0}));
}

// Adding first twice means one Remove is not enough: the list survives ReleaseSharedIfEmpty until
// first is removed again and second too.
TEST_F(BlinkingListTest, TheListIsReleasedWithItsLastControl)
{
    TBlinker* first = AddBlinker();
    TBlinker* second = AddBlinker();
    TKvBlinkingControlsList::Shared().Add(first);
    TKvBlinkingControlsList& list = TKvBlinkingControlsList::Shared();
    list.Remove(first);
    TKvBlinkingControlsList::ReleaseSharedIfEmpty();
    EXPECT_EQ(TKvBlinkingControlsList::SharedIfMade(), &list) << "first was added twice";
    list.Remove(first);
    list.Remove(second);
    TKvBlinkingControlsList::ReleaseSharedIfEmpty();
    EXPECT_EQ(TKvBlinkingControlsList::SharedIfMade(), nullptr);
}

TEST_F(BlinkingListTest, AControlFreedDuringATickIsNotToldOfIt)
{
    TBlinker* first = AddBlinker();
    TBlinker* second = AddBlinker();
    first->FreeOnTick = second;
    // second is deleted during the tick, so TearDown must not remove it again.
    m_blinkers.pop_back();
    Advance(500);
    EXPECT_EQ(first->Phases, std::vector<int>{0});
    EXPECT_EQ(TKvBlinkingControlsList::Shared().Count(), 1);
}

} // namespace
