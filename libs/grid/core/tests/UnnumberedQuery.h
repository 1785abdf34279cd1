#pragma once

#include "platform/classlib/data/ADODB.h"

// A query over a data set that does not number its records (a server cursor, say): controls
// count its records themselves.
class TUnnumberedQuery : public TADOQuery {
public:
    using TADOQuery::TADOQuery;
    [[nodiscard]] bool IsSequenced() const override { return false; }
};
