// The callback of an open that was given a password (the command line's): the archive's first
// request for a password is answered with it, and it becomes the password remembered for the
// archive's later operations, as one the user types does. A further request of the same open
// (the given one did not open the archive) goes to the open's own callback, which asks the user.
#pragma once

#include "model/ForwardingCallback.h"

#include <boost/shared_ptr.hpp>

#include <string>

class GivenPasswordFirst : public ForwardingCallback {
public:
    GivenPasswordFirst(boost::shared_ptr<IClientCallback> open, const std::wstring& password);

    ECallbackResult Start() override;
    ECallbackResult GetPassword(const std::wstring& subject, boost::shared_ptr<std::wstring>& password) override;

private:
    const std::wstring given_;
    bool tried_ = false;
};
