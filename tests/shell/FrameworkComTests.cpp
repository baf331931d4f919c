// The framework's COM server pieces with a class of the test's own: the module's lock count,
// the cached class factory and its arguments, aggregation, and IDispatch answered from a
// registered type library (the system's standard one).
#include "framework/ClassFactory.h"
#include "framework/ComModule.h"
#include "framework/ComObject.h"
#include "framework/DispatchImpl.h"

#include <gtest/gtest.h>

#include <olectl.h>

namespace {

using handles::ComPtr;

// {6F1C2A40-8B3D-4E55-9A10-2B7C3D4E5F60}
const CLSID kSampleClass = {0x6f1c2a40, 0x8b3d, 0x4e55, {0x9a, 0x10, 0x2b, 0x7c, 0x3d, 0x4e, 0x5f, 0x60}};
// A class the module was not given, so GetClassObject must refuse it.
const CLSID kOtherClass = {0x6f1c2a41, 0x8b3d, 0x4e55, {0x9a, 0x10, 0x2b, 0x7c, 0x3d, 0x4e, 0x5f, 0x60}};

// Constructed minus destroyed Samples; the tests check that it returns to zero to prove an object
// was destroyed.
LONG g_liveSamples = 0;

// Sample leaves IUnknown's methods pure, so it only exists through a derived class, such as the
// one fw::CreateComObject<Sample> makes in kClasses. FindInterface gives the pointer for IUnknown
// and IPersist, and null for any other interface.
class Sample : public IPersist {
public:
    Sample() { ++g_liveSamples; }
    virtual ~Sample() { --g_liveSamples; }
    void* FindInterface(REFIID iid) noexcept
    {
        if (::IsEqualIID(iid, IID_IUnknown) || ::IsEqualIID(iid, IID_IPersist)) return static_cast<IPersist*>(this);
        return nullptr;
    }
    STDMETHODIMP GetClassID(CLSID* clsid) override
    {
        *clsid = kSampleClass;
        return S_OK;
    }
};

// The one class the module serves; its creator is the framework's template for Sample.
const fw::ClassEntry kClasses[] = {{&kSampleClass, &fw::CreateComObject<Sample>, 0}};

class ComServer : public ::testing::Test {
protected:
    // Each test gets a fresh module initialised with this program's own module handle, so lock
    // counts start at zero.
    ComServer() : module_(kClasses, 1) { module_.Init(::GetModuleHandleW(nullptr)); }

    // Success is checked with EXPECT rather than ASSERT so that the helper can return a value; on
    // failure it returns an empty pointer.
    ComPtr<IClassFactory> Factory()
    {
        ComPtr<IClassFactory> factory;
        EXPECT_EQ(S_OK, module_.GetClassObject(kSampleClass, IID_IClassFactory, reinterpret_cast<void**>(factory.Put())));
        return factory;
    }

    fw::ComModule module_;
};

// The lock count is walked through step by step. Each outside reference to the factory adds one
// lock, and so does each object. LockServer(TRUE) keeps one lock after the factory is released. At
// the end, a temporary factory brings the count to 2, LockServer(FALSE) drops it to 1, and
// releasing the temporary leaves 0.
TEST_F(ComServer, TheLockCountFollowsObjectsOutsideReferencesToTheFactoryAndLockServer)
{
    EXPECT_EQ(S_OK, module_.CanUnloadNow());
    ComPtr<IClassFactory> factory = Factory();
    EXPECT_EQ(1, module_.GetLockCount());   // the module's own reference does not count
    ComPtr<IClassFactory> again = Factory();
    EXPECT_EQ(factory.Get(), again.Get());  // one factory, kept
    EXPECT_EQ(1, module_.GetLockCount());
    again.Reset();

    ComPtr<IPersist> object;
    ASSERT_EQ(S_OK, factory->CreateInstance(nullptr, IID_IPersist, reinterpret_cast<void**>(object.Put())));
    EXPECT_EQ(2, module_.GetLockCount());
    EXPECT_EQ(S_FALSE, module_.CanUnloadNow());
    object.Reset();
    EXPECT_EQ(1, module_.GetLockCount());

    factory->LockServer(TRUE);
    factory.Reset();
    EXPECT_EQ(1, module_.GetLockCount());
    EXPECT_EQ(S_FALSE, module_.CanUnloadNow());
    Factory()->LockServer(FALSE);
    EXPECT_EQ(0, module_.GetLockCount());
    EXPECT_EQ(S_OK, module_.CanUnloadNow());
}

TEST_F(ComServer, TheFactoryChecksItsArgumentsAndDestroysAnObjectWithoutTheInterface)
{
    ComPtr<IClassFactory> factory = Factory();
    ComPtr<IUnknown> outer;
    ASSERT_EQ(S_OK, factory->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(outer.Put())));
    const LONG locks = module_.GetLockCount();

    EXPECT_EQ(E_POINTER, factory->CreateInstance(nullptr, IID_IPersist, nullptr));
    // A non-null sentinel lets the test see that the factory clears the out pointer on failure.
    void* object = reinterpret_cast<void*>(1);
    // Creating an aggregated object is only allowed when IUnknown is requested, so asking for
    // IPersist with an outer object is refused. The factory's own IUnknown serves as that outer
    // object.
    EXPECT_EQ(CLASS_E_NOAGGREGATION, factory->CreateInstance(outer.Get(), IID_IPersist, &object));
    EXPECT_EQ(nullptr, object);
    object = reinterpret_cast<void*>(1);
    // The object is built and then destroyed because it lacks IStream; the live count and the lock
    // count below show that nothing leaks.
    EXPECT_EQ(E_NOINTERFACE, factory->CreateInstance(nullptr, IID_IStream, &object));
    EXPECT_EQ(nullptr, object);
    EXPECT_EQ(0, g_liveSamples);
    EXPECT_EQ(locks, module_.GetLockCount());

    object = reinterpret_cast<void*>(1);
    EXPECT_EQ(CLASS_E_CLASSNOTAVAILABLE, module_.GetClassObject(kOtherClass, IID_IClassFactory, &object));
    EXPECT_EQ(nullptr, object);
}

// An outer object that aggregates a Sample and counts its own references.
class Outer final : public IUnknown {
public:
    // IUnknown is answered by the outer object itself, which keeps the aggregate's identity; every
    // other interface goes to the inner object's own IUnknown.
    STDMETHODIMP QueryInterface(REFIID iid, void** object) override
    {
        if (::IsEqualIID(iid, IID_IUnknown)) {
            *object = static_cast<IUnknown*>(this);
            AddRef();
            return S_OK;
        }
        return inner_ ? inner_->QueryInterface(iid, object) : E_NOINTERFACE;
    }
    // The counts never delete anything, because the object lives on the stack; the count starts at
    // 1 for that owner.
    STDMETHODIMP_(ULONG) AddRef() override { return ++refs_; }
    STDMETHODIMP_(ULONG) Release() override { return --refs_; }

    ULONG refs_ = 1;
    // This is the inner object's own IUnknown, the one reference that is counted on the inner
    // object rather than on the outer one.
    ComPtr<IUnknown> inner_;
};

// Creating the inner object leaves the outer count at 1. An interface taken through the outer
// object is counted on it, and asking that interface for IUnknown gives back the outer object.
// Releasing the inner reference destroys the Sample and gives up its lock.
TEST_F(ComServer, AnAggregatedObjectCountsOnItsOuterObjectAndAnswersItsIdentity)
{
    Outer outer;
    ComPtr<IClassFactory> factory = Factory();
    ASSERT_EQ(S_OK, factory->CreateInstance(&outer, IID_IUnknown, reinterpret_cast<void**>(outer.inner_.Put())));
    EXPECT_EQ(1, g_liveSamples);
    EXPECT_EQ(1u, outer.refs_);

    IPersist* persist = nullptr;
    ASSERT_EQ(S_OK, outer.QueryInterface(IID_IPersist, reinterpret_cast<void**>(&persist)));
    EXPECT_EQ(2u, outer.refs_);   // counted on the outer object
    IUnknown* identity = nullptr;
    ASSERT_EQ(S_OK, persist->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity)));
    EXPECT_EQ(static_cast<IUnknown*>(&outer), identity);
    identity->Release();
    persist->Release();
    EXPECT_EQ(1u, outer.refs_);

    const LONG locks = module_.GetLockCount();
    outer.inner_.Reset();
    EXPECT_EQ(0, g_liveSamples);
    EXPECT_EQ(locks - 1, module_.GetLockCount());
}

// Both calls must return the same table, each with its own reference that the ComPtr releases; a
// null out pointer is refused.
TEST_F(ComServer, TheGlobalInterfaceTableIsMadeOnceAndHandedOutWithAReference)
{
    ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    ComPtr<IGlobalInterfaceTable> first;
    ComPtr<IGlobalInterfaceTable> second;
    ASSERT_EQ(S_OK, module_.GetGITPtr(first.Put()));
    ASSERT_EQ(S_OK, module_.GetGITPtr(second.Put()));
    EXPECT_EQ(first.Get(), second.Get());
    EXPECT_EQ(E_POINTER, module_.GetGITPtr(nullptr));
}

// IFontDisp of the standard type library (stdole2, version 2.0), which every system registers.
const GUID kStandardLibrary = {0x00020430, 0x0000, 0x0000, {0xc0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

// Type information comes from the standard library named by kStandardLibrary, version 2.0. The
// IUnknown methods are stubs because the object lives on the stack and nothing queries it.
class FontDispatch final : public fw::DispatchImpl<IFontDisp, &IID_IFontDisp, &kStandardLibrary, 2, 0> {
public:
    STDMETHODIMP QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
    STDMETHODIMP_(ULONG) AddRef() override { return 1; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
};

TEST(DispatchFromTypeLibrary, AnswersFromTheRegisteredTypeInformation)
{
    ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    FontDispatch font;
    UINT count = 0;
    EXPECT_EQ(S_OK, font.GetTypeInfoCount(&count));
    EXPECT_EQ(1u, count);
    ComPtr<ITypeInfo> info;
    // Index 1 is past the single type information, so it is refused.
    EXPECT_EQ(DISP_E_BADINDEX, font.GetTypeInfo(1, LOCALE_NEUTRAL, info.Put()));
    ASSERT_EQ(S_OK, font.GetTypeInfo(0, LOCALE_NEUTRAL, info.Put()));
    TYPEATTR* attributes = nullptr;
    ASSERT_EQ(S_OK, info->GetTypeAttr(&attributes));
    EXPECT_TRUE(::IsEqualGUID(IID_IFontDisp, attributes->guid));
    info->ReleaseTypeAttr(attributes);

    // The riid must be IID_NULL, or the call fails with DISP_E_UNKNOWNINTERFACE. The lower-case
    // "bold" shows that names are matched without regard to case.
    struct Case {
        const wchar_t* name;
        REFIID riid;
        HRESULT result;
        DISPID id;
    } cases[] = {
        {L"Size", IID_NULL, S_OK, DISPID_FONT_SIZE},
        {L"bold", IID_NULL, S_OK, DISPID_FONT_BOLD},
        {L"NoSuchMember", IID_NULL, DISP_E_UNKNOWNNAME, DISPID_UNKNOWN},
        {L"Size", IID_IFontDisp, DISP_E_UNKNOWNINTERFACE, 0},
    };
    for (const Case& c : cases) {
        // GetIDsOfNames takes non-const strings, so each name is copied into a buffer the test
        // owns.
        std::wstring name = c.name;
        LPOLESTR names[] = {&name[0]};
        DISPID id = 0;
        EXPECT_EQ(c.result, font.GetIDsOfNames(c.riid, names, 1, LOCALE_NEUTRAL, &id)) << testing::PrintToString(name);
        // No identifier is compared when the interface is refused.
        if (c.result != DISP_E_UNKNOWNINTERFACE) {
            EXPECT_EQ(c.id, id);
        }
    }
}

} // namespace
