// Every catalogue test runs with its home and data folders in a temporary folder, so that icon
// themes, desktop settings and the registry are never read from the real user's profile.
#include "support/profile_in_temp_folder.h"

namespace {

auto* const environment = ::testing::AddGlobalTestEnvironment(new vantrel::test_files::ProfileInTempFolder);

}
