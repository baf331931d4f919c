// Observers notified on the GUI thread. Notifying posts one job per observer and never
// waits; the updates run later from the GUI thread's message loop, never inside the
// notifier's call.
#pragma once

#include "ActiveObject.h"

#include <boost/shared_ptr.hpp>
#include <boost/smart_ptr/owner_less.hpp>

#include <map>

class IObserver {
public:
    // The observed model changed; called on the GUI thread only.
    virtual void Update() = 0;
    virtual ~IObserver() = default;
};

// The served object of one forwarder, on the GUI thread.
class ActiveObserverImpl {
public:
    explicit ActiveObserverImpl(const boost::shared_ptr<IObserver>& observer) : observer_(observer) {}
    void Update() { observer_->Update(); }
private:
    boost::shared_ptr<IObserver> observer_;
};

// Forwards updates of one observer to the GUI thread.
class ActiveObserver {
public:
    explicit ActiveObserver(const boost::shared_ptr<IObserver>& observer) : object_(observer) {}
    // Queues the update and returns at once, also on the GUI thread.
    void Update() { object_.Post(&ActiveObserverImpl::Update); }
private:
    AOTL::detail::ActiveObject<ActiveObserverImpl, AOTL::GUIThread<ActiveObserverImpl, std::exception>> object_;
};

// The registry of a model's observers; used on the GUI thread, so it has no lock. An
// observer is registered at most once and stays until the list goes.
class ActiveObserverList {
public:
    // True when the observer was registered by this call.
    bool Add(const boost::shared_ptr<IObserver>& observer);
    void NotifyAll();
private:
    std::map<boost::shared_ptr<IObserver>, boost::shared_ptr<ActiveObserver>, boost::owner_less<boost::shared_ptr<IObserver>>>
        observers_;
};
