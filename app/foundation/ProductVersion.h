// The program's version, as the about box names it and the update check sends it.
#pragma once

extern const wchar_t kProductVersion[];
