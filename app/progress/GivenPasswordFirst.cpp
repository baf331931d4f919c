#include "GivenPasswordFirst.h"

#include "settings/SettingManager.h"

GivenPasswordFirst::GivenPasswordFirst(boost::shared_ptr<IClientCallback> open, const std::wstring& password)
    : ForwardingCallback(std::move(open)), given_(password)
{
}

// Each open starts with the given password untried; the open's own start forgets the password
// remembered before it.
ECallbackResult GivenPasswordFirst::Start()
{
    tried_ = false;
    return ForwardingCallback::Start();
}

ECallbackResult GivenPasswordFirst::GetPassword(const std::wstring& subject, boost::shared_ptr<std::wstring>& password)
{
    if (tried_ || given_.empty()) return ForwardingCallback::GetPassword(subject, password);
    tried_ = true;
    password.reset(new std::wstring(given_));
    GetSettingManager()->GetArchiver().password.Set(given_);
    return ResultContinue;
}
