#pragma once
// Window handles and posted messages, without any window system: the engine and
// the command line post to handles; the window layer (and velbrina-draw's
// queue) registers the targets that receive them.

#include "platform/system/base/WinTypes.h"

// Something that can receive posted messages. QueueMessage may be called on any
// thread and must only queue: delivery happens later on the target's own thread.
// ProcessMessage handles a sent message at once, on the target's own thread, and
// gives its result; a target without a procedure for sent messages answers 0.
class CMessageTarget {
  public:
    virtual ~CMessageTarget() = default;
    virtual void QueueMessage(UINT message, WPARAM wParam, LPARAM lParam) = 0;
    virtual LRESULT ProcessMessage(UINT, WPARAM, LPARAM) { return 0; }
};

// Gives the target a new handle, unique for the life of the process.
HWND RegisterWindowHandle(CMessageTarget* target);

// The handle names nothing from now on. A PostMessageA running on another
// thread for this handle has finished when this returns; later ones are dropped.
void ReleaseWindowHandle(HWND hWnd);

// The target registered under the handle, or null. Only for the thread that
// owns the target: nothing keeps the target alive for the caller.
CMessageTarget* TargetFromHandle(HWND hWnd);

// Queues the message for the handle's target and returns at once. FALSE when
// the handle names nothing (a window that is gone): the message is dropped.
BOOL PostMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);

// Hands the message to the handle's target at once and returns the target's
// result; 0 when the handle names nothing. Only on the target's own thread: it
// never waits for another thread to take the message, as the first platform's
// does.
LRESULT SendMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
