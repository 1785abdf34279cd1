/*
 * Defines Abort, which raises EAbort carrying the aborted-operation message.
 */
#include "platform/rtl/Exceptions.h"

#include "platform/rtl/SysConst.h"

void Abort() { throw EAbort(SOperationAborted); }
