// Which window the archive-name dialog shows: the platform's choice, unless a replacement is
// installed.
#include "CreateArchiveDlgImpl.h"
#include "CreateArchiveDlgVistaImpl.h"
#include "ICreateArchiveDlg.h"
#include "PathUtils.h"

namespace {

// This stays empty until a CreateArchiveDlgMakerReplacement installs a maker. As a function-local
// static, it exists from its first use.
CreateArchiveDlgMaker& Replacement()
{
    static CreateArchiveDlgMaker replacement;
    return replacement;
}

} // namespace

ICreateArchiveDlg* MakeClassicCreateArchiveDlgImpl(ICreateArchiveDlgHandler* handler, bool open, HWND owner)
{
    return new CreateArchiveDlgImpl(handler, open, owner);
}

ICreateArchiveDlg* MakeVistaCreateArchiveDlgImpl(ICreateArchiveDlgHandler* handler, bool open, HWND owner)
{
    // The Vista constructor takes the owner before the mode.
    return new CreateArchiveDlgVistaImpl(handler, owner, open);
}

// The caller owns the returned object. An installed replacement takes precedence over the platform
// check.
ICreateArchiveDlg* MakeCreateArchiveDlgImpl(ICreateArchiveDlgHandler* handler, bool open, HWND owner)
{
    if (Replacement()) return Replacement()(handler, open, owner);
    return IsVistaOrLater() ? MakeVistaCreateArchiveDlgImpl(handler, open, owner)
                            : MakeClassicCreateArchiveDlgImpl(handler, open, owner);
}

// Saves the maker in force and installs the given one; the destructor restores the saved maker, so
// nested replacements unwind in reverse order.
CreateArchiveDlgMakerReplacement::CreateArchiveDlgMakerReplacement(const CreateArchiveDlgMaker& maker)
    : previous_(Replacement())
{
    Replacement() = maker;
}

CreateArchiveDlgMakerReplacement::~CreateArchiveDlgMakerReplacement()
{
    Replacement() = previous_;
}
