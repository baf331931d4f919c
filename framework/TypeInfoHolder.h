// The type information of one interface, read from its registered type library on first use
// and shared by every object of the process. A load that fails is tried again next time.
#pragma once

#include "Handles.h"

#include <windows.h>
#include <oaidl.h>

#include <mutex>

namespace fw {

class TypeInfoHolder {
public:
    TypeInfoHolder(const GUID& library, WORD major, WORD minor, const IID& iid)
        : library_(library), major_(major), minor_(minor), iid_(iid)
    {
    }
    TypeInfoHolder(const TypeInfoHolder&) = delete;
    TypeInfoHolder& operator=(const TypeInfoHolder&) = delete;

    // A new reference in info.
    HRESULT GetTypeInfo(ITypeInfo** info);

private:
    const GUID library_;
    const WORD major_;
    const WORD minor_;
    const IID iid_;
    std::mutex lock_;
    handles::ComPtr<ITypeInfo> info_;
};

} // namespace fw
