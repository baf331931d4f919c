// Waiting on the GUI thread for work that the GUI thread itself must help finish (an operation
// whose reports are answered there): the thread's messages are dispatched while it waits.
#pragma once

#include <boost/function.hpp>

// Dispatches the calling thread's messages until done() holds; false when the program was
// told to quit meanwhile (the request is put back for the outer loop) before done() held.
bool DispatchMessagesUntil(const boost::function<bool()>& done);
