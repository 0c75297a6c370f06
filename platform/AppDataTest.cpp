// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/AppData.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

namespace quirindo {
namespace {

// Checks the Unix choice of the application-data folder at two levels. The table passes plain
// values to AppDataFolderFor, so its rows don't depend on the session's environment. The last test
// sets real variables through ScopedEnv and calls GetSpecialFolder, which reads them itself.
struct AppDataCase {
    const char* name;
    const char* xdgDataHome;  // nullptr: unset
    const char* home;         // nullptr: unset
    const char* expected;
};

class AppDataFolder : public testing::TestWithParam<AppDataCase> {};

TEST_P(AppDataFolder, FollowsTheXdgRules)
{
    const AppDataCase& c = GetParam();
    // The account home differs from the home in every row, so a result under /var/lib/anna shows
    // that the fallback was taken.
    EXPECT_EQ(AppDataFolderFor(c.xdgDataHome, c.home, "/var/lib/anna"), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, AppDataFolder,
    testing::Values(AppDataCase{"XdgDataHomeSet", "/data/anna", "/home/anna", "/data/anna"},
                    AppDataCase{"XdgDataHomeKeptAsItEnds", "/data/anna/", "/home/anna", "/data/anna/"},
                    AppDataCase{"XdgDataHomeUnset", nullptr, "/home/anna", "/home/anna/.local/share"},
                    AppDataCase{"XdgDataHomeEmpty", "", "/home/anna", "/home/anna/.local/share"},
                    AppDataCase{"XdgDataHomeRelative", "data", "/home/anna", "/home/anna/.local/share"},
                    AppDataCase{"HomeUnset", nullptr, nullptr, "/var/lib/anna/.local/share"},
                    AppDataCase{"HomeEmpty", "", "", "/var/lib/anna/.local/share"}),
    [](const testing::TestParamInfo<AppDataCase>& info) { return info.param.name; });

// Sets an environment variable for one test and restores it afterwards.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name)
    {
        // The old value is copied before the change, because setenv or unsetenv may invalidate the
        // pointer getenv returned.
        if (const char* old = std::getenv(name)) {
            old_ = old;
        }
        if (value != nullptr) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv()
    {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    // Empty optional means the variable was unset, which the destructor must tell apart from set
    // but empty.
    std::optional<std::string> old_;
};

TEST(GetSpecialFolder, ReadsTheEnvironmentAtEachCall)
{
    const ScopedEnv home("HOME", "/home/anna");
    {
        // The inner block restores XDG_DATA_HOME before the next guard saves it; HOME stays set
        // throughout.
        const ScopedEnv xdg("XDG_DATA_HOME", "/data/anna");
        EXPECT_EQ(GetSpecialFolder(CSIDL_APPDATA), "/data/anna");
    }
    const ScopedEnv xdg("XDG_DATA_HOME", nullptr);
    EXPECT_EQ(GetSpecialFolder(CSIDL_APPDATA), "/home/anna/.local/share");
}

}  // namespace
}  // namespace quirindo
