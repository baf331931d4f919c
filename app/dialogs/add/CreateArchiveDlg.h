// The archive-name dialog: names an existing archive to open (open mode), a new archive to
// create (new mode, with the formats the engine writes), or a file of one fixed extension. It
// has no window of its own: it builds the filters, drives the dialog window of the platform,
// and turns the typed name into a full path with an extension and the chosen filter into a
// format.
//
// In new mode, choosing a format that holds a single file asks at once for that file with the
// add-files dialog and names the archive after it. GUI thread only; one object serves one
// dialog.
#pragma once

#include "CompressorInfo.h"
#include "CompressorProperties.h"
#include "ICreateArchiveDlg.h"

#include <boost/shared_ptr.hpp>

#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CreateArchiveDlg : public ICreateArchiveDlgHandler {
public:
    // Asks for the one file of a single-file format and its settings; false when cancelled.
    using SingleFileChooser = std::function<bool(const CompressorInfo& format, HWND owner, std::wstring& file,
                                                 CompressorProperties& properties)>;

    CreateArchiveDlg(HWND owner, bool openMode);
    // New mode for a file of the one extension (without its dot).
    CreateArchiveDlg(HWND owner, const std::wstring& extension);
    ~CreateArchiveDlg();
    CreateArchiveDlg(const CreateArchiveDlg&) = delete;
    CreateArchiveDlg& operator=(const CreateArchiveDlg&) = delete;

    // Starts in the path's folder proposing its name without the extension, or, for an empty
    // path, in the folder last used in this mode. 1 when the user chose a name.
    int DoModal(const std::wstring& path);
    // The chosen archive: open mode takes the name as it is when that file exists, else the name
    // with the first supported extension under which a file exists; new mode adds the chosen
    // format's extension unless the name has one of a writable format already.
    std::wstring GetArchivePath();
    // The format of the chosen archive; out is left as it was when none belongs to it.
    void GetCompressorInfo(CompressorInfo& out);
    // The file chosen for a single-file format; empty otherwise.
    std::wstring GetFileName() const { return singleFileSource_; }
    CompressorProperties GetCompressorProperties() const { return properties_; }

    // ICreateArchiveDlgHandler
    void OnTypeChange(int number) override;
    bool OnOk() override;

    // Replaces the add-files dialog of the single-file step (tests).
    void SetSingleFileChooser(const SingleFileChooser& chooser) { chooseSingleFile_ = chooser; }

private:
    void BuildOpenFilters();
    void BuildNewFilters();
    void FetchCompressors();

    std::unique_ptr<ICreateArchiveDlg> impl_;
    int selected_ = 0;
    boost::shared_ptr<std::vector<CompressorInfo>> compressors_;
    std::vector<std::wstring> filterExtensions_;
    bool openMode_;
    std::wstring singleFileSource_;
    CompressorProperties properties_;
    bool fixedExtension_ = false;
    SingleFileChooser chooseSingleFile_;
};

// The chosen name when a file of that name exists; else the name with the first of the
// extensions (without the dot) under which a file exists; else the name as it is.
std::wstring ResolveArchiveName(const std::wstring& path, const std::vector<std::wstring>& extensions);

// The name for a fixed extension: kept when it ends with the extension (any case, no dot
// needed); its last extension replaced when the extension begins with it (part.tar for
// tar.gz); else the extension appended.
std::wstring WithFixedExtension(const std::wstring& name, const std::wstring& extension);
