// The user's folders as the start of the process reads them from the XDG base directory variables.
#include <gtest/gtest.h>

#include <glib.h>

#include <optional>
#include <string>

#include "platform/gtk/runtime/process_environment.hpp"

namespace velmo::gtk {
namespace {

namespace fs = std::filesystem;

// Sets a variable for one test and puts back what was there.
class ScopedVariable {
public:
    ScopedVariable(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* saved = g_getenv(name)) saved_ = saved;
        if (value) g_setenv(name, value->c_str(), TRUE);
        else g_unsetenv(name);
    }
    ~ScopedVariable() {
        if (saved_) g_setenv(name_, saved_->c_str(), TRUE);
        else g_unsetenv(name_);
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* name_;
    std::optional<std::string> saved_;
};

// The member of the environment that holds one user folder.
using UserFolder = fs::path ProcessEnvironment::*;

struct FolderCase {
    const char* variable;
    UserFolder folder;
    const char* standard; // below the home folder
};

TEST(ProcessEnvironment, EachUserFolderFollowsItsVariableOnlyWhenItIsAbsolute) {
    const fs::path home = g_get_home_dir();
    for (const auto& [variable, folder, standard] : {
             FolderCase{"XDG_CONFIG_HOME", &ProcessEnvironment::configHome, ".config"},
             FolderCase{"XDG_STATE_HOME", &ProcessEnvironment::stateHome, ".local/state"},
             FolderCase{"XDG_CACHE_HOME", &ProcessEnvironment::cacheHome, ".cache"},
         }) {
        SCOPED_TRACE(variable);
        {
            const ScopedVariable set(variable, "/somewhere/else");
            EXPECT_EQ(takeProcessEnvironment().*folder, fs::path("/somewhere/else"));
        }
        for (const std::optional<std::string>& ignored :
             {std::optional<std::string>("relative/folder"), std::optional<std::string>(""),
              std::optional<std::string>()}) {
            const ScopedVariable set(variable, ignored);
            EXPECT_EQ(takeProcessEnvironment().*folder, home / standard) << ignored.value_or("(unset)");
        }
    }
}

} // namespace
} // namespace velmo::gtk
