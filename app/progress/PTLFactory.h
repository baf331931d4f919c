// A factory keyed by identifier: each registered identifier has a creator that builds a
// product from a creation argument; an unknown identifier goes to the error policy.
#pragma once

#include <boost/function.hpp>

#include <exception>
#include <map>

namespace PTL {

template <class Id, class Product>
struct DefaultErrorPolicy {
    class Exception : public std::exception {
    public:
        ~Exception() override = default;
        const char* what() const noexcept override { return "Unknown Product Type!"; }
    };

    static Product OnUnknownType(const Id&) { throw Exception(); }
};

template <class Id, class Product, class Argument,
          template <class, class> class ErrorPolicy = DefaultErrorPolicy>
class Factory : public ErrorPolicy<Id, Product> {
public:
    using Creator = boost::function<Product(const Argument&)>;

    // False when the identifier had a creator already.
    bool Register(const Id& id, const Creator& creator) { return creators_.insert(std::make_pair(id, creator)).second; }

    Product Create(const Id& id, const Argument& argument) const
    {
        auto found = creators_.find(id);
        if (found == creators_.end()) return ErrorPolicy<Id, Product>::OnUnknownType(id);
        return found->second(argument);
    }

private:
    std::map<Id, Creator> creators_;
};

} // namespace PTL
