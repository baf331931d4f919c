/*
 * Turns registry-script text into a tree of roots, keys and values in two stages. Tokenize splits
 * the text into words and quoted texts and expands %NAME% in each one. Parser then walks the token
 * list with a single cursor: for each root it reads the root name and a braced block of keys,
 * recursing into nested blocks. A replacement value that contains spaces still stays inside one
 * token. ParseRegistryScript fills its output only when both stages succeed.
 */
#include "RegistryScript.h"

#include <cwctype>

namespace fw {

namespace {

// quoted records that the token came from '...', so IsWord never matches it: a quoted 'NoRemove'
// or '{' is a name, not a keyword.
struct Token {
    std::wstring text;
    bool quoted = false;
};

bool IsWord(const Token& token, const wchar_t* word) { return !token.quoted && ::_wcsicmp(token.text.c_str(), word) == 0; }

// An unmatched % or an unknown name fails. Example: with APPID mapped to X, a%APPID%b%% becomes
// aXb%, because the empty name between the last two percent signs yields one %.
bool Expand(const std::wstring& raw, const ScriptReplacements& replacements, std::wstring& out)
{
    out.clear();
    for (size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] != L'%') {
            out += raw[i];
            continue;
        }
        size_t end = raw.find(L'%', i + 1);
        if (end == std::wstring::npos) return false;
        const std::wstring name = raw.substr(i + 1, end - i - 1);
        if (name.empty()) {
            out += L'%';
        } else {
            auto found = replacements.find(name);
            if (found == replacements.end()) return false;
            out += found->second;
        }
        // Jumping to the closing % lets the loop's increment resume just after it.
        i = end;
    }
    return true;
}

bool Tokenize(const std::wstring& script, const ScriptReplacements& replacements, std::vector<Token>& tokens)
{
    size_t i = 0;
    while (i < script.size()) {
        // White space only separates tokens outside quotes; it is dropped there.
        if (std::iswspace(script[i])) {
            ++i;
            continue;
        }
        Token token;
        std::wstring raw;
        if (script[i] == L'\'') {
            token.quoted = true;
            for (++i;; ++i) {
                // An unterminated quote fails the whole script.
                if (i >= script.size()) return false;
                if (script[i] == L'\'') {
                    // A doubled quote inside quotes stands for one quote: 'it''s' gives it's.
                    if (i + 1 < script.size() && script[i + 1] == L'\'') {
                        raw += L'\'';
                        ++i;
                        continue;
                    }
                    ++i;
                    break;
                }
                raw += script[i];
            }
        } else {
            while (i < script.size() && !std::iswspace(script[i]) && script[i] != L'\'') raw += script[i++];
        }
        // Quoted texts are expanded too, so a quoted %Module% is replaced as well.
        if (!Expand(raw, replacements, token.text)) return false;
        tokens.push_back(token);
    }
    return true;
}

class Parser {
public:
    // The parser keeps a reference to the token vector, which must outlive it; ParseRegistryScript
    // uses it only as a temporary.
    explicit Parser(const std::vector<Token>& tokens) : tokens_(tokens) {}

    bool Roots(std::vector<ScriptRoot>& roots)
    {
        while (!AtEnd()) {
            ScriptRoot root;
            // Each root is a root name, an opening brace, and keys up to the matching closing
            // brace. The loop guard guarantees that a token is there for Next.
            if (!RootKey(Next(), root.root) || !Expect(L"{") || !Keys(root.keys, nullptr)) return false;
            roots.push_back(root);
        }
        return true;
    }

private:
    bool AtEnd() const { return at_ >= tokens_.size(); }
    // Next does no bounds check; every caller tests AtEnd first.
    const Token& Next() { return tokens_[at_++]; }
    bool Peek(const wchar_t* word) const { return !AtEnd() && IsWord(tokens_[at_], word); }
    bool Expect(const wchar_t* word)
    {
        if (!Peek(word)) return false;
        ++at_;
        return true;
    }

    // The short and the long spelling are both accepted, without regard to case, and a quoted
    // token never counts as a root.
    static bool RootKey(const Token& token, HKEY& root)
    {
        static const struct {
            const wchar_t* shortName;
            const wchar_t* longName;
            HKEY key;
        } kRoots[] = {
            {L"HKCR", L"HKEY_CLASSES_ROOT", HKEY_CLASSES_ROOT},
            {L"HKCU", L"HKEY_CURRENT_USER", HKEY_CURRENT_USER},
            {L"HKLM", L"HKEY_LOCAL_MACHINE", HKEY_LOCAL_MACHINE},
            {L"HKU", L"HKEY_USERS", HKEY_USERS},
        };
        for (const auto& known : kRoots) {
            if (IsWord(token, known.shortName) || IsWord(token, known.longName)) {
                root = known.key;
                return true;
            }
        }
        return false;
    }

    // "= type value" after a name.
    bool Value(ScriptValue& value)
    {
        // Both the type token and the text token must be present.
        if (!Expect(L"=") || AtEnd()) return false;
        const Token& type = Next();
        if (AtEnd()) return false;
        const Token& text = Next();
        if (IsWord(type, L"s")) {
            value.type = REG_SZ;
            value.text = text.text;
            return true;
        }
        if (IsWord(type, L"d")) {
            value.type = REG_DWORD;
            wchar_t* end = nullptr;
            // Base 0 lets wcstoul read decimal and 0x hexadecimal. The check below requires the
            // whole token to be consumed, so 12x and an empty text fail.
            value.number = static_cast<DWORD>(std::wcstoul(text.text.c_str(), &end, 0));
            return !text.text.empty() && end && *end == L'\0';
        }
        // Any type word other than s or d fails the script.
        return false;
    }

    // Keys (and, inside a key, its values) up to the closing brace.
    bool Keys(std::vector<ScriptKey>& keys, ScriptKey* owner)
    {
        // Reaching the end of the tokens before the closing brace fails, so every block must be
        // closed.
        for (;;) {
            if (AtEnd()) return false;
            if (Expect(L"}")) return true;
            // Each val line adds one named value to the key whose block encloses it.
            if (Expect(L"val")) {
                // A root holds keys only.
                if (!owner) return false;
                ScriptValue value;
                if (AtEnd()) return false;
                value.name = Next().text;
                if (!Value(value)) return false;
                owner->values.push_back(value);
                continue;
            }
            ScriptKey key;
            // The removal keyword is optional, and a key takes at most one.
            if (Expect(L"NoRemove")) key.removal = ScriptKey::Removal::NoRemove;
            else if (Expect(L"ForceRemove")) key.removal = ScriptKey::Removal::ForceRemove;
            if (AtEnd()) return false;
            const Token& name = Next();
            // An unquoted brace or = where a name is expected is a syntax error; quoting makes
            // such a name acceptable.
            if (!name.quoted && (name.text == L"{" || name.text == L"}" || name.text == L"=")) return false;
            key.name = name.text;
            // "Name = s 'x'" sets the key's default value, because a new ScriptValue has an empty
            // name.
            if (Peek(L"=")) {
                ScriptValue value;
                if (!Value(value)) return false;
                key.values.push_back(value);
            }
            // A block is optional. Passing &key makes the val lines inside the block attach to
            // this key, and the nested keys become its children.
            if (Expect(L"{") && !Keys(key.children, &key)) return false;
            // The key is stored only after its block has been read, so its children and values are
            // complete.
            keys.push_back(key);
        }
    }

    const std::vector<Token>& tokens_;
    size_t at_ = 0;
};

} // namespace

bool ParseRegistryScript(const std::wstring& script, const ScriptReplacements& replacements,
                         std::vector<ScriptRoot>& out)
{
    out.clear();
    std::vector<Token> tokens;
    std::vector<ScriptRoot> roots;
    if (!Tokenize(script, replacements, tokens) || !Parser(tokens).Roots(roots)) return false;
    // The swap hands the finished tree to out without copying it.
    out.swap(roots);
    return true;
}

} // namespace fw
