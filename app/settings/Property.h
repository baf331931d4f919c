// Settings values: one datum with a lock of its own. A plain Property reaches the settings
// file when the file is next written; an AutoSaveProperty rewrites the file on every Set.
#pragma once

#include "AutoSaveHelper.h"

#include <mutex>

namespace Detail {

template <typename T>
class BaseProperty {
public:
    using value_type = T;

    BaseProperty() : value_() {}
    explicit BaseProperty(const T& initial) : value_(initial) {}
    BaseProperty(const BaseProperty&) = delete;
    BaseProperty& operator=(const BaseProperty&) = delete;

    T Get() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return value_;
    }

    void Set(const T& value) {
        std::lock_guard<std::mutex> lock(mutex_);
        value_ = value;
    }

    // One element "value" holding the content, written or read under the value's lock.
    // Defined in PropertySerialization.h, which only the settings files include.
    template <class Archive>
    void serialize(Archive& ar, unsigned int version);

protected:
    ~BaseProperty() = default;

private:
    mutable std::mutex mutex_;
    T value_;
};

// Flips a flag value through its own Set (an auto-saving flag therefore writes the file).
template <class P>
class PropertyToggler {
public:
    explicit PropertyToggler(P* property) : property_(property) {}
    void operator()() const { property_->Set(!property_->Get()); }

private:
    P* property_;
};

} // namespace Detail

// Default is what IsDefault compares flag and integer values with; the section constructors
// give the initial content. Each (T, Default) pair is a type of its own in the settings file.
template <typename T, long Default = 0, typename Unused = void>
class Property : public Detail::BaseProperty<T> {
public:
    Property() = default;
    explicit Property(const T& initial) : Detail::BaseProperty<T>(initial) {}

    bool IsDefault() const { return this->Get() == static_cast<T>(Default); }
};

template <typename T, long Default = 0, typename Unused = void>
class AutoSaveProperty : public Detail::BaseProperty<T> {
public:
    AutoSaveProperty() = default;
    explicit AutoSaveProperty(const T& initial) : Detail::BaseProperty<T>(initial) {}

    bool IsDefault() const { return this->Get() == static_cast<T>(Default); }

    // Assigns, then asks for the settings file to be written. The value is not compared with
    // the old one. A failed write is reported by the auto-save helper and never leaves Set.
    void Set(const T& value) {
        Detail::BaseProperty<T>::Set(value);
        GetAutoSaveHelper()->OnPropertyChanged();
    }
};

// Assigns through the base Set, which never writes the settings file.
template <class P>
void AssignWithoutSaving(P& property, const typename P::value_type& value) {
    static_cast<Detail::BaseProperty<typename P::value_type>&>(property).Set(value);
}
