/*
 * Keeps one process-wide blinking list behind a function-local static owner: Shared makes it on
 * first call, and ReleaseSharedIfEmpty frees it once no control is listed. The constructor starts
 * a timer whose handler, Tick, flips the phase, sets the next interval and sends KM_BLINKQUERY,
 * then KM_BLINKTICK, to each listed control. A release asked for during a tick is put off through
 * m_releaseAfterTick until the loop ends, so the list is not destroyed while Tick runs.
 */
#include "libs/controls/KvBlinkingControlsList.h"

#include <algorithm>

namespace {

std::unique_ptr<TKvBlinkingControlsList>& SharedList()
{
    static std::unique_ptr<TKvBlinkingControlsList> list;
    return list;
}

} // namespace

TKvBlinkingControlsList::TKvBlinkingControlsList() : m_timer(std::make_unique<TTimer>(nullptr))
{
    // The first period is timed by m_intervalOff while m_on is still true; from then on each tick
    // sets the interval of the phase it enters.
    m_timer->SetInterval(m_intervalOff);
    m_timer->SetOnTimer(TNotifyEvent::FromFunction([this](TObject*) { Tick(); }));
    m_timer->SetEnabled(true);
}

TKvBlinkingControlsList::~TKvBlinkingControlsList() = default;

TKvBlinkingControlsList& TKvBlinkingControlsList::Shared()
{
    auto& list = SharedList();
    if (!list)
        list = std::make_unique<TKvBlinkingControlsList>();
    return *list;
}

TKvBlinkingControlsList* TKvBlinkingControlsList::SharedIfMade() { return SharedList().get(); }

void TKvBlinkingControlsList::ReleaseSharedIfEmpty()
{
    auto& list = SharedList();
    if (!list || list->Count() > 0)
        return;
    // A control that goes while the list is telling the controls of a tick: the list finishes
    // the tick first.
    if (list->m_ticking) {
        list->m_releaseAfterTick = true;
        return;
    }
    list.reset();
}

void TKvBlinkingControlsList::Add(TControl* control) { m_controls.push_back(control); }

void TKvBlinkingControlsList::Remove(TControl* control)
{
    // Only the first matching entry is erased, so a control added twice stays listed after one
    // Remove.
    if (const auto found = std::ranges::find(m_controls, control); found != m_controls.end())
        m_controls.erase(found);
}

bool TKvBlinkingControlsList::Listed(const TControl* control) const
{
    return std::ranges::find(m_controls, control) != m_controls.end();
}

void TKvBlinkingControlsList::Tick()
{
    m_on = !m_on;
    m_timer->SetInterval(m_on ? m_intervalOn : m_intervalOff);
    m_ticking = true;
    // A control told of the tick may free itself, or another listed control.
    const std::vector<TControl*> controls = m_controls;
    for (TControl* control : controls)
        if (Listed(control) && control->Perform(KM_BLINKQUERY) == 1)
            (void)control->Perform(KM_BLINKTICK, m_on ? 1 : 0);
    m_ticking = false;
    if (m_releaseAfterTick) {
        m_releaseAfterTick = false;
        // Runs the release that was put off; it frees the list only if it is still empty now.
        ReleaseSharedIfEmpty();
    }
}
