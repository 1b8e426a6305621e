// Every catalogue test runs with its home and data folders in a temporary folder, so that icon
// themes, desktop settings and the registry are never read from the real user's profile.
#include "catalogue_fixtures.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class ProfileInTempFolder final : public ::testing::Environment {
public:
    void SetUp() override
    {
        m_folder = std::make_unique<vantrel::fixture::TempFolder>();
        for (auto [name, sub] : { std::pair { "HOME", "home" }, { "XDG_DATA_HOME", "home/.local/share" },
                 { "XDG_CONFIG_HOME", "home/.config" }, { "XDG_CACHE_HOME", "home/.cache" }, { "VANTREL_REGISTRY_DIR", "registry" } })
            ::setenv(name, (*m_folder / sub).c_str(), 1);
    }
    void TearDown() override { m_folder.reset(); }

private:
    std::unique_ptr<vantrel::fixture::TempFolder> m_folder;
};

auto* const environment = ::testing::AddGlobalTestEnvironment(new ProfileInTempFolder);

}
