// Seconds from the performance counter, for the phases the benchmark programs print.
#pragma once

#include <windows.h>

inline double Now()
{
    static const double frequency = [] {
        LARGE_INTEGER f;
        ::QueryPerformanceFrequency(&f);
        return static_cast<double>(f.QuadPart);
    }();
    LARGE_INTEGER counter;
    ::QueryPerformanceCounter(&counter);
    return static_cast<double>(counter.QuadPart) / frequency;
}

// Milliseconds from a time that Now() gave.
inline double MillisecondsSince(double startSeconds) { return 1000.0 * (Now() - startSeconds); }
