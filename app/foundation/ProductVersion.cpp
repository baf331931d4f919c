/*
 * Defines the version text that the header declares for other code.
 */
#include "ProductVersion.h"

const wchar_t kProductVersion[] = L"1.2.0.43875";
