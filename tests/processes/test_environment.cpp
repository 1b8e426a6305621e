// Every processes test runs with its profile in a temporary folder, its app.log there, and no
// session bus, so that no notification reaches the real desktop.
#include "process_fixtures.h"
#include "support/profile_in_temp_folder.h"

#include "log/app_log.h"

#include <cstdlib>

namespace {

class ProcessesProfile final : public vantrel::test_files::ProfileInTempFolder {
public:
    void SetUp() override
    {
        ProfileInTempFolder::SetUp();
        ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent", 1);
        vantrel::init_logger(vantrel::test_files::test_log_file());
    }
};

auto* const environment = ::testing::AddGlobalTestEnvironment(new ProcessesProfile);

}
