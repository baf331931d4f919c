/*
 * Gives each observer, at most once, its own GUI-thread forwarder, and notifying queues one update
 * per registered observer.
 */
#include "Observers.h"

bool ActiveObserverList::Add(const boost::shared_ptr<IObserver>& observer)
{
    if (!observer) return false;
    if (observers_.count(observer)) return false;
    observers_.emplace(observer, boost::make_shared<ActiveObserver>(observer));
    return true;
}

void ActiveObserverList::NotifyAll()
{
    for (auto& entry : observers_) entry.second->Update();
}
