#include "Archive.h"

// Creating and changing archives, self-extractors and splitting.

bool Archive::Create(const std::wstring&, const ArchiveFileList&, const CompressorProperties&,
                     boost::shared_ptr<IClientCallback>) {
    return false;
}

bool Archive::SetCompressionSettings(const CompressorProperties& settings) {
    attributeMask_ = settings.excludedAttributes;
    return false;
}

bool Archive::MakeSfx(const std::wstring&, boost::shared_ptr<IClientCallback>) {
    return false;
}

bool Archive::Split(uint64_t, const std::wstring&, boost::shared_ptr<IClientCallback>) {
    return false;
}

bool Archive::Update(const ArchiveFileList&, const std::vector<uint32_t>&, boost::shared_ptr<IClientCallback>) {
    return false;
}

bool Archive::Delete(const std::vector<uint32_t>&, boost::shared_ptr<IClientCallback>) {
    return false;
}
