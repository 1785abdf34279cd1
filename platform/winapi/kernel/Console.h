#pragma once

#include "platform/winapi/kernel/WinError.h"

// What a console handler is told. The signals that ask a program to end arrive as these:
// SIGINT (Ctrl+C in the terminal that started it) as CTRL_C_EVENT, SIGTERM (an "end task", the
// session ending) as CTRL_CLOSE_EVENT.
constexpr DWORD CTRL_C_EVENT = 0;
constexpr DWORD CTRL_CLOSE_EVENT = 2;

using PHANDLER_ROUTINE = BOOL (*)(DWORD dwCtrlType);

// Adds (Add TRUE) or removes a handler. As on Win32, the handlers run on a thread of their own,
// the one added last first, until one returns TRUE; when none does, or none is left, the signal
// ends the process as it would have without them. A handler must hand its work to the thread
// that owns it: the program goes on meanwhile. FALSE with ERROR_INVALID_PARAMETER for a null
// handler (Win32's "ignore Ctrl+C" is not offered) and for removing one that was never added.
BOOL SetConsoleCtrlHandler(PHANDLER_ROUTINE HandlerRoutine, BOOL Add);
