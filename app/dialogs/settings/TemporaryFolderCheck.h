// Whether a folder can hold the program's temporary files: it exists, and a file can be
// written in it.
#pragma once

#include "foundation/MessageFormat.h"

#include <boost/optional.hpp>

#include <string>

// None when it can; else the message that names the folder and says why not.
boost::optional<MessageFormat> WhyNoTemporaryFilesIn(const std::wstring& folder);
