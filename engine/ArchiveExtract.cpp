#include "Archive.h"

// Extraction and testing.

bool Archive::Extract(const ExtractSelection&, const std::wstring&, boost::shared_ptr<IClientCallback>) {
    return false;
}

bool Archive::Test(boost::shared_ptr<IClientCallback>) {
    return false;
}
