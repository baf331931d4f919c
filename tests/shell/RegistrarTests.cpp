// The registrar on scripts of the test's own, below HKCU\Software\RavoTests: what registering
// and unregistering do to each kind of key, the values, the replacements, and scripts that do
// not parse, which change nothing.
#include "framework/Registrar.h"

#include "Handles.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const wchar_t kBase[] = L"Software\\RavoTests";

std::wstring Wrapped(const std::wstring& body)
{
    return L"HKCU\n{\n NoRemove Software\n {\n  NoRemove RavoTests\n  {\n" + body + L"\n  }\n }\n}\n";
}

bool KeyExists(const std::wstring& relative)
{
    handles::RegKey key;
    return ::RegOpenKeyExW(HKEY_CURRENT_USER, (std::wstring(kBase) + L"\\" + relative).c_str(), 0, KEY_READ,
                           key.Put()) == ERROR_SUCCESS;
}

void MakeKey(const std::wstring& relative)
{
    handles::RegKey key;
    ::RegCreateKeyExW(HKEY_CURRENT_USER, (std::wstring(kBase) + L"\\" + relative).c_str(), 0, nullptr, 0, KEY_WRITE,
                      nullptr, key.Put(), nullptr);
}

// The text or number of a value, "-" when it is missing.
std::wstring ValueOf(const std::wstring& relative, const wchar_t* name)
{
    BYTE data[1024] = {};
    DWORD size = sizeof(data) - sizeof(wchar_t);
    DWORD type = 0;
    if (::RegGetValueW(HKEY_CURRENT_USER, (std::wstring(kBase) + L"\\" + relative).c_str(), name,
                       RRF_RT_REG_SZ | RRF_RT_REG_DWORD, &type, data, &size) != ERROR_SUCCESS)
        return L"-";
    if (type == REG_DWORD) return std::to_wstring(*reinterpret_cast<DWORD*>(data));
    return reinterpret_cast<wchar_t*>(data);
}

class RegistrarTest : public ::testing::Test {
protected:
    RegistrarTest() { Clean(); }
    ~RegistrarTest() override { Clean(); }
    static void Clean() { ::RegDeleteTreeW(HKEY_CURRENT_USER, kBase); }

    fw::Registrar registrar_;
};

TEST_F(RegistrarTest, RegisteringWritesKeysAndValuesAndRegisteringTwiceIsHarmless)
{
    registrar_.AddReplacement(L"Module", L"C:\\x\\100%.dll");
    const std::wstring script = Wrapped(LR"(
        ForceRemove {AB-12} = s 'A Class'
        {
            val AppID = s '%module%'
            val Count = d '0x10'
            'Name with ''quotes''' = s 'x'
            Plain
            {
                val Rate = d '42'
                val Percent = s '50%%'
            }
        })");
    for (int round = 0; round < 2; ++round) {
        ASSERT_EQ(S_OK, registrar_.StringRegister(script)) << round;
        EXPECT_EQ(L"A Class", ValueOf(L"{AB-12}", nullptr));
        EXPECT_EQ(L"C:\\x\\100%.dll", ValueOf(L"{AB-12}", L"AppID"));
        EXPECT_EQ(L"16", ValueOf(L"{AB-12}", L"Count"));
        EXPECT_EQ(L"x", ValueOf(L"{AB-12}\\Name with 'quotes'", nullptr));
        EXPECT_EQ(L"42", ValueOf(L"{AB-12}\\Plain", L"Rate"));
        EXPECT_EQ(L"50%", ValueOf(L"{AB-12}\\Plain", L"Percent"));
    }
}

TEST_F(RegistrarTest, EachKindOfKeyIsCreatedAndRemovedAsItsFlagSays)
{
    // What others wrote below the keys before the script runs.
    MakeKey(L"Forced\\Stray");
    MakeKey(L"Kept\\Foreign");
    MakeKey(L"Shared\\Foreign");
    const std::wstring script = Wrapped(LR"(
        ForceRemove Forced { Mine = s 'm' }
        NoRemove Kept { Mine = s 'k' }
        Shared { Mine = s 's' }
        Plain = s 'p' { Child = s 'c' })");

    ASSERT_EQ(S_OK, registrar_.StringRegister(script));
    EXPECT_FALSE(KeyExists(L"Forced\\Stray"));   // deleted with its subkeys before it was made
    EXPECT_TRUE(KeyExists(L"Forced\\Mine"));
    EXPECT_TRUE(KeyExists(L"Kept\\Foreign"));
    EXPECT_EQ(L"p", ValueOf(L"Plain", nullptr));

    MakeKey(L"Forced\\Stray");
    ASSERT_EQ(S_OK, registrar_.StringUnregister(script));
    EXPECT_FALSE(KeyExists(L"Forced"));          // deleted whole
    EXPECT_TRUE(KeyExists(L"Kept"));             // never deleted
    EXPECT_FALSE(KeyExists(L"Kept\\Mine"));
    EXPECT_TRUE(KeyExists(L"Kept\\Foreign"));
    EXPECT_TRUE(KeyExists(L"Shared\\Foreign"));  // a plain key that holds others' keys stays
    EXPECT_FALSE(KeyExists(L"Shared\\Mine"));
    EXPECT_FALSE(KeyExists(L"Plain"));
    EXPECT_TRUE(KeyExists(L""));                 // the script's NoRemove parents

    // Unregistering what is not there is what was asked for.
    EXPECT_EQ(S_OK, registrar_.StringUnregister(script));
}

TEST_F(RegistrarTest, AScriptThatDoesNotParseChangesNothing)
{
    const wchar_t* faults[] = {
        L"HKCU { NoRemove Software { A = s 'a' }",        // a brace missing
        L"HKCU { NoRemove Software { A = s 'a } }",       // an open quote
        L"HKCU { NoRemove Software { A = x 'a' } }",      // an unknown type
        L"HKCU { NoRemove Software { A = d 'ten' } }",    // no number
        L"HKCU { NoRemove Software { A = s '%Unknown%' } }", // no such replacement
        L"HKXX { A }",                                      // no such root
        L"HKCU { val A = s 'a' }",                          // a root holds no values
    };
    for (const wchar_t* fault : faults) {
        // A valid part first: it is not written either.
        const std::wstring script = Wrapped(L"Before = s 'b'") + fault;
        EXPECT_TRUE(FAILED(registrar_.StringRegister(script))) << testing::PrintToString(script);
        EXPECT_FALSE(KeyExists(L"Before")) << testing::PrintToString(script);
    }
}

TEST_F(RegistrarTest, AScriptIsReadFromAModulesRegistryResource)
{
    registrar_.AddReplacement(L"Module", L"from the module");
    ASSERT_EQ(S_OK, registrar_.ResourceRegister(::GetModuleHandleW(nullptr), 1));
    EXPECT_EQ(L"from the module", ValueOf(L"From Resource", nullptr));
    ASSERT_EQ(S_OK, registrar_.ResourceUnregister(::GetModuleHandleW(nullptr), 1));
    EXPECT_FALSE(KeyExists(L"From Resource"));
    EXPECT_TRUE(FAILED(registrar_.ResourceRegister(::GetModuleHandleW(nullptr), 2)));
}

} // namespace
