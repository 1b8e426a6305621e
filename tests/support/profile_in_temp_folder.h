#pragma once

#include "support/scratch_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <utility>

namespace vantrel::test_files {

// A test environment that gives the whole test executable its home, data, config and cache folders
// and its registry in a temporary folder, so that nothing of the real user's profile is read or
// written.
class ProfileInTempFolder : public ::testing::Environment {
public:
    void SetUp() override
    {
        m_folder = std::make_unique<ScratchFolder>();
        for (auto [name, sub] : { std::pair { "HOME", "home" }, { "XDG_DATA_HOME", "home/.local/share" },
                 { "XDG_CONFIG_HOME", "home/.config" }, { "XDG_CACHE_HOME", "home/.cache" }, { "VANTREL_REGISTRY_DIR", "registry" } })
            ::setenv(name, (*m_folder / sub).c_str(), 1);
    }
    void TearDown() override { m_folder.reset(); }

private:
    std::unique_ptr<ScratchFolder> m_folder;
};

}
