/*
 * Records a finished call as a row in the received, dialled or missed log, and formats call
 * durations. Call_Log looks up the number's name and picks the log's query through QueryOf. It
 * then shows that log, inserts the row, fills it and posts it. The call display is cleared before
 * the post.
 */
#include "apps/modem/store/CallLog.h"

#include "apps/modem/store/NameLookup.h"
#include "platform/classlib/data/ADODB.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"

std::string CallDuration(int seconds)
{
    // Example: 3725 seconds gives hours 1, minutes 125 / 60 = 2 and seconds 5, so "01:02:05".
    // 360000 seconds gives "100:00:00".
    const int hours = seconds / 3600;
    const int minutes = seconds % 3600 / 60;
    const char* hoursFormat = hours > 99 ? "%d:" : "%0.2d:";
    return Format(hoursFormat, {hours}) + Format("%0.2d:", {minutes}) + Format("%0.2d", {seconds % 60});
}

TCallLog::TCallLog(TCallQueries queries, TNameLookup& lookup, IRecordView& view)
    : m_queries(queries), m_lookup(lookup), m_view(view)
{
}

void TCallLog::Call_Log(TCallList list, const TCallDetails& call)
{
    const auto name = m_lookup.NameOf(call.number);
    TADOQuery& query = QueryOf(list);
    m_view.ShowCallList(list);
    query.Insert();
    // A missed call is stamped now. The others go back by their length, so 90 seconds puts DT 90 /
    // SecsPerDay days before Now().
    const int startOffset = list == TCallList::Missed ? 0 : call.seconds;
    query.FieldByName("DT")->SetAsDateTime(Now() - static_cast<double>(startOffset) / SecsPerDay);
    query.FieldByName("NAME")->SetAsString(name.value_or("Unknown"));
    query.FieldByName("NUM")->SetAsString(call.number);
    if (list == TCallList::Incoming)
        query.FieldByName("DUR")->SetAsString(CallDuration(call.seconds));
    else if (list == TCallList::Outgoing)
        query.FieldByName("DUR")->SetAsString(call.connected ? CallDuration(call.seconds) : "00:00:00");
    if (list != TCallList::Missed)
        m_view.ClearCallDisplay();
    query.Post();
}

TADOQuery& TCallLog::QueryOf(TCallList list) const
{
    switch (list) {
    case TCallList::Incoming:
        return m_queries.incoming;
    case TCallList::Outgoing:
        return m_queries.outgoing;
    case TCallList::Missed:
        break;
    }
    return m_queries.missed;
}
