/*
 * Implements the scripted engine of the model tests. Each engine call fills a Request, and the
 * private Record method stamps it with the calling thread and appends it to the log under a mutex.
 * Record then runs the optional hook and answers with the configured answer, reporting Start and
 * Finish to any callback it was given. The query methods also record a request, but they answer
 * from the public fields instead. Requests and Operations copy the log under the same mutex, so a
 * test can read it while a worker records. The file also builds item records, pumps window
 * messages until a condition holds, and sets the working directory once.
 */
#include "ModelTestSupport.h"

#include "Tarnel.h"
#include "TestSupport.h"

namespace modeltest {

ScriptedEngine::ScriptedEngine() {}

ScriptedEngine::~ScriptedEngine()
{
    // Kept through the out-pointer as well, because a test that released the engine can no longer
    // read this object.
    destroyedOnThread = ::GetCurrentThreadId();
    if (destroyedOnThreadOut) *destroyedOnThreadOut = destroyedOnThread;
}

bool ScriptedEngine::Record(Request request, const boost::shared_ptr<IClientCallback>& callback)
{
    // Stamped here so that every recorded request carries the thread of its caller.
    request.thread = ::GetCurrentThreadId();
    std::wstring operation = request.operation;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Only the push is locked, and the hook runs after the lock is released. A hook that
        // blocks therefore stalls only its own call, and a hook that calls Requests does not wait
        // on the non-recursive mutex it would otherwise already hold.
        requests_.push_back(std::move(request));
    }
    if (hook) hook(operation);
    // The request is still recorded, but no callback hears Start or Finish.
    if (!endsOperations) return false;
    // Query requests pass a null callback and skip the reports.
    if (callback) {
        callback->Start();
        callback->Finish(answer);
    }
    return answer;
}

bool ScriptedEngine::Open(const std::wstring& path, boost::shared_ptr<IClientCallback> callback)
{
    Request request;
    request.operation = L"Open";
    request.path = path;
    return Record(request, callback);
}

bool ScriptedEngine::Create(const std::wstring& path, const ArchiveFileList& files,
                            const CompressorProperties& settings, boost::shared_ptr<IClientCallback> callback)
{
    Request request;
    request.operation = L"Create";
    request.path = path;
    request.files = files;
    request.settings = settings;
    return Record(request, callback);
}

bool ScriptedEngine::SetCompressionSettings(const CompressorProperties& settings)
{
    Request request;
    request.operation = L"SetCompressionSettings";
    request.settings = settings;
    return Record(request, nullptr);
}

bool ScriptedEngine::Extract(const ExtractSelection& selection, const std::wstring& destination,
                             boost::shared_ptr<IClientCallback> callback)
{
    Request request;
    request.operation = L"Extract";
    request.path = destination;
    request.names = selection;
    return Record(request, callback);
}

bool ScriptedEngine::Test(boost::shared_ptr<IClientCallback> callback)
{
    Request request;
    request.operation = L"Test";
    return Record(request, callback);
}

bool ScriptedEngine::MakeSfx(const std::wstring& outputPath, boost::shared_ptr<IClientCallback> callback)
{
    Request request;
    request.operation = L"MakeSfx";
    request.path = outputPath;
    return Record(request, callback);
}

bool ScriptedEngine::Split(uint64_t volumeSize, const std::wstring& destination,
                           boost::shared_ptr<IClientCallback> callback)
{
    Request request;
    request.operation = L"Split";
    request.path = destination;
    request.volumeSize = volumeSize;
    return Record(request, callback);
}

bool ScriptedEngine::GetItems(boost::shared_ptr<const ArchItemList>& list)
{
    Request request;
    request.operation = L"GetItems";
    // Record's answer is ignored here: with a null items field the call gives false and leaves
    // list as it was; otherwise it hands out the test's list and gives true.
    Record(request, nullptr);
    if (!items) return false;
    list = items;
    return true;
}

bool ScriptedEngine::Update(const ArchiveFileList& files, const std::vector<uint32_t>& removedItems,
                            boost::shared_ptr<IClientCallback> callback)
{
    Request request;
    request.operation = L"Update";
    request.files = files;
    request.indexes = removedItems;
    return Record(request, callback);
}

bool ScriptedEngine::Delete(const std::vector<uint32_t>& indexes, boost::shared_ptr<IClientCallback> callback)
{
    Request request;
    request.operation = L"Delete";
    request.indexes = indexes;
    return Record(request, callback);
}

bool ScriptedEngine::CanUpdate()
{
    Request request;
    request.operation = L"CanUpdate";
    Record(request, nullptr);
    // Answered from the field whatever answer or endsOperations say.
    return canUpdate;
}

bool ScriptedEngine::IsNested()
{
    Request request;
    request.operation = L"IsNested";
    Record(request, nullptr);
    return nested;
}

bool ScriptedEngine::GetFormatName(boost::shared_ptr<std::wstring>& name)
{
    Request request;
    request.operation = L"GetFormatName";
    Record(request, nullptr);
    // An empty formatName leaves name untouched, yet the call still reports success.
    if (!formatName.empty()) name.reset(new std::wstring(formatName));
    return true;
}

std::vector<Request> ScriptedEngine::Requests()
{
    std::lock_guard<std::mutex> lock(mutex_);
    // Returns a copy, so the caller reads it without holding the lock.
    return requests_;
}

std::vector<std::wstring> ScriptedEngine::Operations()
{
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::wstring> operations;
    for (const Request& request : requests_) operations.push_back(request.operation);
    return operations;
}

ArchItemProperties Record(const std::wstring& path, bool isFolder, uint64_t size, uint64_t packed)
{
    ArchItemProperties record;
    record.path = path;
    record.isFolder = isFolder;
    record.size = size;
    record.packedSize = packed;
    return record;
}

boost::shared_ptr<ArchItemList> Records(const std::vector<ArchItemProperties>& records)
{
    // Returned as a non-const pointer so it can be assigned to the engine's items field; GetItems
    // hands it out as const.
    return boost::shared_ptr<ArchItemList>(new ArchItemList(records));
}

bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs)
{
    DWORD start = ::GetTickCount();
    while (!done()) {
        // Unsigned subtraction keeps the elapsed time right across GetTickCount's wraparound.
        // done() is checked before every round, so false comes only when the condition still fails
        // after the timeout.
        if (::GetTickCount() - start > timeoutMs) return false;
        MSG message;
        // Drains every queued message before waiting again, so posted work runs in the order it
        // was queued.
        while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&message);
            ::DispatchMessageW(&message);
        }
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    return true;
}

void UseEngineBesideTests()
{
    // A static flag, so the working directory is set only on the first call in the process.
    static bool done = false;
    if (done) return;
    SetWorkingDir(testsupport::BinDir().c_str());
    done = true;
}

} // namespace modeltest
