// Active objects: a served object T that lives on one owner thread (the GUI thread or a
// worker of its own) and is constructed, called and destroyed only there.
//
//   AOTL::detail::ActiveObject<Reader, AOTL::OwnThread<Reader, std::exception>> reader(path);
//   std::wstring line = reader.Call(&Reader::ReadLine);   // waits for the owner thread
//   reader.Post(&Reader::Prefetch, 10);                     // queued, returns at once
//
// Call runs at once when made on the owner thread; from any other thread it queues a job and
// waits. An exception of the member reaches the caller as a std::exception with the same
// text. When the job can no longer run (its target is gone, or the queue is discarded at a
// stop or at exit) the caller receives boost::disposed_exception instead of waiting forever.
// Post always queues, also on the owner thread; its exceptions are dropped.
//
// Arguments are bound by value; a synchronous caller may bind references to its own objects
// with boost::ref or std::ref, since it waits until the job has ended.
#pragma once

#include "ActiveJob.h"
#include "DisposedException.h"
#include "SyncResult.h"
#include "ThreadPolicies.h"

#include <boost/make_shared.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>

#include <exception>
#include <tuple>
#include <type_traits>
#include <utility>

namespace AOTL {
namespace detail {

// Policy: AOTL::GUIThread<T, std::exception> or AOTL::OwnThread<T, std::exception>.
template <class T, class Policy>
class ActiveObject {
public:
    using Served = T;
    using PolicyType = Policy;

    // Builds the policy, then T on the owner thread; returns when T exists.
    template <class... Args>
    explicit ActiveObject(Args&&... args)
    {
        auto arguments = std::make_tuple(std::forward<Args>(args)...);
        RunSynchronously([this, &arguments] {
            object_.reset(std::apply([](auto&... a) { return new T(a...); }, arguments));
        });
        weak_ = object_;
    }

    ActiveObject(const ActiveObject&) = delete;
    ActiveObject& operator=(const ActiveObject&) = delete;

    // Destroys T on the owner thread, then the policy.
    virtual ~ActiveObject()
    {
        try {
            RunSynchronously([this] {
                boost::shared_ptr<T> doomed;
                doomed.swap(object_);
            });
        } catch (...) {
            // The owner thread did not run the job (its queue was discarded): T goes with
            // this object instead.
        }
    }

    template <class R, class... MArgs, class... Args>
    R Call(R (T::*member)(MArgs...), Args&&... args)
    {
        return CallImpl<R>(member, std::forward<Args>(args)...);
    }
    template <class R, class... MArgs, class... Args>
    R Call(R (T::*member)(MArgs...) const, Args&&... args)
    {
        return CallImpl<R>(member, std::forward<Args>(args)...);
    }

    template <class... MArgs, class... Args>
    void Post(void (T::*member)(MArgs...), Args&&... args)
    {
        auto arguments = std::make_tuple(std::forward<Args>(args)...);
        boost::weak_ptr<T> weak = weak_;
        policy_.Post(ActiveJob<>([weak, member, arguments]() mutable {
            boost::shared_ptr<T> strong = weak.lock();
            if (!strong) throw boost::disposed_exception();
            std::apply([&](auto&... a) { ((*strong).*member)(a...); }, arguments);
        }));
    }

    bool IsOwnerThread() const { return policy_.IsOwnerThread(); }

    // Jobs waiting in the owner thread's queue (on the GUI thread: all of that thread's jobs).
    size_t QueuedJobs() const { return policy_.QueuedJobs(); }

private:
    template <class R, class Member, class... Args>
    R CallImpl(Member member, Args&&... args)
    {
        if (policy_.IsOwnerThread()) {
            boost::shared_ptr<T> strong = object_;
            if (!strong) throw boost::disposed_exception();
            return ((*strong).*member)(std::forward<Args>(args)...);
        }
        // The bound call stays on this stack: this thread waits until the job has ended. The
        // weak reference is its own: the active object may go while the job waits.
        auto arguments = std::make_tuple(std::forward<Args>(args)...);
        const boost::weak_ptr<T> weak = weak_;
        auto work = [&weak, member, &arguments]() -> R {
            boost::shared_ptr<T> strong = weak.lock();
            if (!strong) throw boost::disposed_exception();
            return std::apply([&](auto&... a) -> R { return ((*strong).*member)(a...); }, arguments);
        };
        return WaitForJob<R>(work);
    }

    // Runs work on the owner thread and waits for it: directly when already there.
    template <class Work>
    void RunSynchronously(Work work)
    {
        if (policy_.IsOwnerThread()) work();
        else WaitForJob<void>(work);
    }

    // One synchronous job: the work and its result slot, on the waiting caller's stack. The
    // queued job holds only a pointer to it, so a round trip allocates nothing. Every queued
    // job completes the slot: by running, or by its handler when its queue discards it.
    template <class R, class Work>
    struct Waited {
        Work& work;
        SyncResult<R> slot;

        void Run()
        {
            try {
                if constexpr (std::is_void<R>::value) {
                    work();
                    slot.Complete();
                } else {
                    slot.SetValue(work());
                }
            } catch (const boost::disposed_exception& gone) {
                slot.SetException(gone);
            }
        }
    };

    template <class R, class Work>
    R WaitForJob(Work& work)
    {
        Waited<R, Work> waited{work, {}};
        Waited<R, Work>* record = &waited;
        policy_.Post(ActiveJob<>([record] { record->Run(); },
                                 [record](const std::exception& error) { record->slot.SetException(error); }));
        waited.slot.Arm();
        if constexpr (std::is_void<R>::value) waited.slot.Wait();
        else return waited.slot.Get();
    }

    // Declared first: destroyed last, after the served object is gone.
    PolicyType policy_;
    boost::shared_ptr<T> object_;
    boost::weak_ptr<T> weak_;
};

} // namespace detail

// An active object made with new and held by a shared pointer.
template <class T, class Policy>
class ActiveObjectProxy : public detail::ActiveObject<T, Policy> {
public:
    using detail::ActiveObject<T, Policy>::ActiveObject;
};

} // namespace AOTL
