// The message loop of one thread, with message filters (asked first, the last added first)
// and idle handlers (called once each time the queue runs empty after a real input).
#pragma once

#include <windows.h>

#include <vector>

namespace fw {

class IMessageFilter {
public:
    // True when the message was consumed and must not be translated and dispatched.
    virtual BOOL PreTranslateMessage(MSG* msg) = 0;
protected:
    ~IMessageFilter() = default;
};

class IIdleHandler {
public:
    virtual BOOL OnIdle() = 0;
protected:
    ~IIdleHandler() = default;
};

class CMessageLoop {
public:
    virtual ~CMessageLoop() = default;

    bool AddMessageFilter(IMessageFilter* filter);
    bool RemoveMessageFilter(IMessageFilter* filter);
    bool AddIdleHandler(IIdleHandler* handler);
    bool RemoveIdleHandler(IIdleHandler* handler);

    // Runs until WM_QUIT and returns its wParam.
    int Run();

    virtual BOOL PreTranslateMessage(MSG* msg);
    virtual BOOL OnIdle(int idleCount);

    // False for messages that happen all the time without any input (mouse moves, paints,
    // the caret blink), which do not arm idle work again.
    static bool RearmsIdle(const MSG& msg);

private:
    // Entries removed while a walk is running are cleared first and compacted afterwards.
    template <class T>
    struct Registry {
        std::vector<T*> items;
        int walking = 0;
        bool Add(T* item);
        bool Remove(T* item);
        void Compact();
    };
    Registry<IMessageFilter> filters_;
    Registry<IIdleHandler> idleHandlers_;
};

} // namespace fw
