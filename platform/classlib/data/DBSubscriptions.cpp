/*
 * Ties handlers to a shared subscriber list through subscriptions that hold only a weak reference
 * and the cookie their handler was added under, so a subscription may outlive its list. Resetting,
 * reassigning or destroying one through Reset removes its handler only while the list still
 * exists. Notify runs the handlers of one kind in the order they were added.
 */
#include "platform/classlib/data/DBSubscriptions.h"

#include <algorithm>

namespace detail = classlib_data::detail;

TDataSetSubscription::TDataSetSubscription(std::weak_ptr<detail::TSubscriberList> list, int cookie)
    : m_list(std::move(list)), m_cookie(cookie)
{
}

TDataSetSubscription::TDataSetSubscription(TDataSetSubscription&& other) noexcept
    : m_list(std::move(other.m_list)), m_cookie(other.m_cookie)
{
    // Cleared so that the moved-from subscription removes nothing when it is reset.
    other.m_list.reset();
}

TDataSetSubscription& TDataSetSubscription::operator=(TDataSetSubscription&& other) noexcept
{
    if (this != &other) {
        Reset();
        m_list = std::move(other.m_list);
        m_cookie = other.m_cookie;
        other.m_list.reset();
    }
    return *this;
}

void TDataSetSubscription::Reset()
{
    if (const auto list = m_list.lock())
        list->Remove(m_cookie);
    m_list.reset();
}

int detail::TSubscriberList::Add(TDataSetNotifyKind kind, TDataSetNotifyEvent handler)
{
    const int cookie = NextCookie++;
    Entries.push_back({cookie, kind, std::move(handler)});
    return cookie;
}

void detail::TSubscriberList::Remove(int cookie)
{
    std::erase_if(Entries, [cookie](const Entry& entry) { return entry.Cookie == cookie; });
}

void detail::TSubscriberList::Notify(TDataSetNotifyKind kind, TDataSet* dataSet) const
{
    // Cookies are gathered first because a handler may add or remove entries: one added during the
    // call is not run, one removed before its turn is skipped.
    std::vector<int> cookies;
    for (const Entry& entry : Entries)
        if (entry.Kind == kind)
            cookies.push_back(entry.Cookie);
    for (const int cookie : cookies) {
        const auto entry = std::ranges::find(Entries, cookie, &Entry::Cookie);
        if (entry == Entries.end())
            continue;
        const TDataSetNotifyEvent handler = entry->Handler; // the entry may go while it runs
        handler(dataSet);
    }
}
