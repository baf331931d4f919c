// The compression choices of the user turned into the named properties that a format
// handler takes before it writes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "CompressorProperties.h"
#include "FormatInterfaces.h"
#include "PropVariant.h"

struct CompressionProperty {
    std::wstring name;
    PropVariant value;
};
typedef std::vector<CompressionProperty> CompressionPropertyList;

// The level value of a level index of the format's own level list: by the level's name
// (Store 0, Fastest 1, Fast 3, Normal 5, Maximum 7, Ultra 9). -1 when no level is given.
int LevelValueFor(const std::wstring& formatName, int32_t levelIndex);

// The method's default dictionary size and word size at a level; 0 when the method has none.
void GetCompressionDefaults(const std::wstring& methodName, int levelValue, uint32_t& dictionarySize,
                            uint32_t& wordSize);

// The properties for the handler, in the order the handler receives them. Dictionary
// sizes go as text in bytes ("4194304b"); other sizes and the level as numbers.
CompressionPropertyList BuildCompressionProperties(const CompressorProperties& settings);

// Whether the format's handler can encrypt what it writes (7z and Zip). Other handlers take
// no password and would write the items in the clear.
bool FormatCanEncrypt(const std::wstring& formatName);

// Hands the properties to the handler; S_OK when there are none or all were taken,
// E_NOINTERFACE when the handler takes no properties, else the handler's refusal.
HRESULT ApplyCompressionProperties(IInArchive* handler, const CompressionPropertyList& properties);
