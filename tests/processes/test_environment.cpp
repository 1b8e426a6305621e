// Every processes test runs with its profile in a temporary folder, its app.log there, and no
// session bus, so that no notification reaches the real desktop.
#include "process_fixtures.h"

#include "log/app_log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

class ProfileInTempFolder final : public ::testing::Environment {
public:
    void SetUp() override
    {
        m_folder = std::make_unique<vantrel::test_files::ScratchFolder>();
        for (auto [name, sub] : { std::pair { "HOME", "home" }, { "XDG_DATA_HOME", "home/.local/share" },
                 { "XDG_CONFIG_HOME", "home/.config" }, { "VANTREL_REGISTRY_DIR", "registry" } })
            ::setenv(name, (*m_folder / sub).c_str(), 1);
        ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent", 1);
        vantrel::init_logger(vantrel::test_files::test_log_file());
    }
    void TearDown() override { m_folder.reset(); }

private:
    std::unique_ptr<vantrel::test_files::ScratchFolder> m_folder;
};

auto* const environment = ::testing::AddGlobalTestEnvironment(new ProfileInTempFolder);

}
