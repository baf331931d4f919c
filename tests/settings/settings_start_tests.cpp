// The first moments of a process, before and after the setting manager exists; these tests
// need a process of their own, in which nothing has made the manager yet.
#include "settings/AutoSaveHelper.h"
#include "settings/SettingManager.h"

#include <boost/archive/archive_exception.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(SettingsStart, AutoSavingWaitsForTheManagerAndASaveWithoutAPathFails) {
    std::vector<std::string> failures;
    GetAutoSaveHelperObject().SetErrorHandler([&](const std::exception& e) { failures.push_back(e.what()); });

    // A section made before the manager: changing an auto-saving value writes nothing.
    Settings::View early;
    ASSERT_FALSE(GetAutoSaveHelperObject().IsEnabled());
    EXPECT_NO_THROW(early.listViewMode.Set(Settings::View::Icons));
    EXPECT_TRUE(failures.empty()) << "a save was tried before the manager existed";
    EXPECT_EQ(Settings::View::Icons, early.listViewMode.Get());

    // Once the manager exists, a change saves, and without a loaded path that save fails
    // like any failed write: reported, never thrown.
    ISettingManager* manager = GetSettingManager();
    EXPECT_TRUE(GetAutoSaveHelperObject().IsEnabled());
    EXPECT_NO_THROW(manager->GetView().listViewMode.Set(Settings::View::List));
    EXPECT_EQ(1u, failures.size());
    EXPECT_THROW(manager->Save(), boost::archive::archive_exception);
    GetAutoSaveHelperObject().SetErrorHandler(AutoSaveErrorHandler());
}
