/*
 * Routes message boxes either straight to the installed presenter on the calling thread or, when
 * direct is false and a factory exists, through an active object whose GUIThread policy runs
 * MessageFactory::Show on the GUI thread while the caller waits. The factory sits in a
 * mutex-guarded shared pointer: callers copy it under the lock and call outside it, so
 * ReleaseMessageFactory can drop the global while a call still holds its copy. Laid-out boxes fall
 * back to a standard box built from the parts' texts.
 */
#include "MessageBoxes.h"

#include "ActiveObject.h"
#include "MainWindowProvider.h"
#include "resource.h"

#include <boost/ref.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/thread/lock_guard.hpp>
#include <boost/thread/mutex.hpp>

namespace {

using MessageFactoryProxy = AOTL::ActiveObjectProxy<MessageFactory, AOTL::GUIThread<MessageFactory, std::exception>>;

boost::mutex g_factoryLock;
boost::shared_ptr<MessageFactoryProxy> g_factory;

boost::shared_ptr<MessageFactoryProxy> CurrentFactory()
{
    boost::lock_guard<boost::mutex> lock(g_factoryLock);
    return g_factory;
}

int ShowDirect(const MessageFormat& text, const MessageFormat& caption, unsigned style, HWND owner)
{
    // A null owner becomes the marked main window, which may itself be null.
    return GetMessageBoxPresenter().ShowMessageBox(owner ? owner : MainWindowHandle(), text.str(), caption.str(), style);
}

// The texts of the parts, one block per line.
std::wstring PlainText(const ControlList& controls)
{
    std::wstring text;
    for (const auto& control : controls) {
        // Null parts are skipped like parts without text: parts with texts A, empty and B give A,
        // a newline, then B.
        const std::wstring part = control ? control->GetPlainText() : std::wstring();
        if (part.empty()) continue;
        if (!text.empty()) text += L'\n';
        text += part;
    }
    return text;
}

int ShowCustom(const ControlList& controls, const MessageFormat& caption, const CancelHook& hook,
               unsigned fallbackStyle)
{
    IMessageBoxPresenter& presenter = GetMessageBoxPresenter();
    HWND owner = DialogOwner();
    std::wstring title = caption.str();
    int id = presenter.ShowCustomBox(owner, title, ControlList(controls), hook);
    // Without a laid-out box the standard one stands in, with the texts of the parts and the
    // buttons the callers read.
    if (id == -1) id = presenter.ShowMessageBox(owner, PlainText(controls), title, fallbackStyle);
    return id;
}

} // namespace

unsigned MessageFactory::Show(const MessageFormat& text, const MessageFormat& caption, unsigned style, HWND owner)
{
    return static_cast<unsigned>(ShowDirect(text, caption, style, owner));
}

int ShowMessage(const MessageFormat& text, const MessageFormat& caption, unsigned style, HWND owner, bool direct)
{
    BringToFront(MainWindowHandle());
    if (!direct) {
        // boost::cref binds the formats by reference: this thread waits in Call until the GUI
        // thread has shown the box, so they outlive the job. On the GUI thread itself Call runs
        // Show at once.
        if (boost::shared_ptr<MessageFactoryProxy> factory = CurrentFactory())
            return static_cast<int>(
                factory->Call(&MessageFactory::Show, boost::cref(text), boost::cref(caption), style, owner));
    }
    // Directly, and also when there is no factory (before the application made it, or after
    // it released it).
    return ShowDirect(text, caption, style, owner);
}

int ShowError(const MessageFormat& text, const MessageFormat& caption, unsigned style, HWND owner, bool direct)
{
    return ShowMessage(text, caption, style | MB_ICONERROR, owner, direct);
}

int ShowQuestion(const MessageFormat& text, const MessageFormat& caption, unsigned style, HWND owner, bool direct)
{
    return ShowMessage(text, caption, style | MB_ICONQUESTION, owner, direct);
}

int ShowWarning(const MessageFormat& text, const MessageFormat& caption, unsigned style, HWND owner, bool direct)
{
    return ShowMessage(text, caption, style | MB_ICONWARNING, owner, direct);
}

int ShowInformation(const MessageFormat& text, const MessageFormat& caption, unsigned style, HWND owner,
                    bool direct)
{
    return ShowMessage(text, caption, style | MB_ICONINFORMATION, owner, direct);
}

void CreateMessageFactory()
{
    // The proxy is built before the lock is taken: its constructor may wait for the GUI thread,
    // and holding g_factoryLock then would block every caller of CurrentFactory.
    auto factory = boost::make_shared<MessageFactoryProxy>();
    boost::lock_guard<boost::mutex> lock(g_factoryLock);
    g_factory = factory;
}

void ReleaseMessageFactory()
{
    // Swapped out under the lock, destroyed after it: the proxy's destructor destroys the factory
    // on the GUI thread and may wait, so the lock is not held then.
    boost::shared_ptr<MessageFactoryProxy> released;
    {
        boost::lock_guard<boost::mutex> lock(g_factoryLock);
        released.swap(g_factory);
    }
}

int ShowCustomMessageBox(const ControlList& controls, const MessageFormat& caption, const CancelHook& hook)
{
    return ShowCustom(controls, caption, hook, MB_OKCANCEL | MB_ICONWARNING);
}

int CustomQuestionAnswer(int closingId)
{
    switch (closingId) {
    case IDYES: return AnswerYes;
    case IDNO: return AnswerNo;
    case IDCANCEL: return AnswerCancel;
    case IDC_ANSWER_YES_TO_ALL: return AnswerYesToAll;
    case IDC_ANSWER_NO_TO_ALL: return AnswerNoToAll;
    case IDC_ANSWER_NEWER_ONLY: return AnswerNewerOnly;
    // Any other id, including IDOK or a failed box's 0, counts as cancel.
    default: return AnswerCancel;
    }
}

int ShowCustomQuestion(const ControlList& controls, const MessageFormat& caption, const CancelHook& hook)
{
    // The fallback offers only yes, no and cancel, so the to-all and newer-only answers can come
    // only from a laid-out box.
    return CustomQuestionAnswer(ShowCustom(controls, caption, hook, MB_YESNOCANCEL | MB_ICONQUESTION));
}
