// The count of the main window's locks, kept on the GUI thread: the first lock disables the
// window and the last unlock enables it again. An unlock without a lock is a fault of its
// caller: it is ignored and reported in the debug log, so the count never goes below zero,
// where the next lock would leave the window enabled.
#pragma once

#include <boost/function.hpp>

#include <string>

class WindowLockCount {
public:
    // What the window needs after a change of the count.
    enum class Change { None, Disable, Enable };

    // report: where an unpaired unlock is told (the debug log by default).
    explicit WindowLockCount(boost::function<void(const std::wstring&)> report = boost::function<void(const std::wstring&)>());

    Change Lock();
    Change Unlock();
    int Count() const { return count_; }

private:
    int count_ = 0;
    boost::function<void(const std::wstring&)> report_;
};
