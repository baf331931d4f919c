// Import/export marker of the engine library's public functions.
#pragma once

#ifdef TARNEL_BUILD
#define TARNEL_API __declspec(dllexport)
#else
#define TARNEL_API __declspec(dllimport)
#endif
