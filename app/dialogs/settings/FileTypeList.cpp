/*
 * Names the rows "*." plus each associable extension (for example "zip" becomes "*.zip"). The rows
 * are set before the system's current association state is stored. Before Vista, only an
 * administrator can use the list.
 */
#include "FileTypeList.h"

#include "CheckListExchanger.h"
#include "integration/ConfigPlatform.h"
#include "integration/FileAssociations.h"

void FillFileTypeList(CheckListExchanger& list)
{
    std::vector<std::wstring> rows;
    for (const std::wstring& extension : GetAssociableExtensions()) rows.push_back(L"*." + extension);
    list.SetRowNames(rows);
    StoreFileAssociationState();
    IConfigPlatform& platform = GetConfigPlatform();
    if (!platform.IsVistaOrLater() && !platform.IsAdministrator()) list.SetEnabled(false);
}
