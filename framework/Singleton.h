// Process-wide objects created on first use. Racing threads may each build a candidate; one
// pointer compare-exchange publishes the first, the losers delete theirs. The winner arranges
// the object's destruction at process exit.
#pragma once

#include <windows.h>

#include <cstdlib>

namespace fw {

template <class T>
class ProcessSingleton {
public:
    // Returns the published object, building it with make() when there is none yet.
    template <class Make>
    static T* Get(Make make)
    {
        if (T* existing = Peek()) return existing;
        T* fresh = make();
        PVOID previous = ::InterlockedCompareExchangePointer(Slot(), fresh, nullptr);
        if (previous) {
            delete fresh;
            return static_cast<T*>(previous);
        }
        std::atexit(&Destroy);
        return fresh;
    }
    static T* Get() { return Get([] { return new T(); }); }

    // The published object, or null.
    static T* Peek()
    {
        return static_cast<T*>(::InterlockedCompareExchangePointer(Slot(), nullptr, nullptr));
    }

private:
    static PVOID volatile* Slot()
    {
        static PVOID volatile instance = nullptr;
        return &instance;
    }
    static void Destroy() { delete static_cast<T*>(::InterlockedExchangePointer(Slot(), nullptr)); }
};

} // namespace fw
