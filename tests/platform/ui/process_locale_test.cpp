#include "platform/ui/process_locale.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <langinfo.h>
#include <string>
#include <utility>
#include <vector>

namespace {

using Environment = std::vector<std::pair<const char*, const char*>>;

constexpr const char* LocaleVariables[] = {
    "LANG",       "LC_ALL",      "LC_CTYPE",   "LC_COLLATE", "LC_MESSAGES",       "LC_MONETARY",
    "LC_NUMERIC", "LC_TIME",     "LC_ADDRESS", "LC_NAME",    "LC_IDENTIFICATION", "LC_MEASUREMENT",
    "LC_PAPER",   "LC_TELEPHONE"};

std::string Categories() {
    std::string categories = nl_langinfo(CODESET);
    categories += std::string(" ctype ") + std::setlocale(LC_CTYPE, nullptr);
    categories += std::string(" messages ") + std::setlocale(LC_MESSAGES, nullptr);
    return categories;
}

// In a child process: the locale variables as `environment` sets them, the process locale applied;
// prints the categories of the process, then those that the environment gives a program started
// from it (which Qt also reads again when it makes the application object).
[[noreturn]] void ApplyAndReport(const Environment& environment) {
    for (const char* variable : LocaleVariables)
        ::unsetenv(variable);
    for (const auto& [variable, value] : environment)
        ::setenv(variable, value, 1);
    platform::ApplyProcessLocale();
    std::string process = Categories();
    std::setlocale(LC_ALL, "");
    std::fprintf(stderr, "process: %s; environment: %s\n", process.c_str(), Categories().c_str());
    std::fflush(stderr);
    std::_Exit(0);
}

TEST(ApplyProcessLocale, TakesAUtf8CharacterTypeAndKeepsTheOtherCategories) {
    struct Case {
        Environment environment;
        const char* categories;
    };
    const Case cases[] = {
        {{}, "UTF-8 ctype C.UTF-8 messages C"},
        {{{"LANG", "C"}}, "UTF-8 ctype C.UTF-8 messages C"},
        {{{"LANG", "C.UTF-8"}, {"LC_MESSAGES", "C"}}, "UTF-8 ctype C.UTF-8 messages C"},
        {{{"LANG", "C.UTF-8"}, {"LC_CTYPE", "C"}}, "UTF-8 ctype C.UTF-8 messages C.UTF-8"},
        // LC_ALL outranks LC_CTYPE in a started program, and LC_MESSAGES.
        {{{"LC_ALL", "C"}, {"LC_MESSAGES", "C.UTF-8"}}, "UTF-8 ctype C.UTF-8 messages C"},
    };
    for (const Case& c : cases) {
        std::string environment;
        for (const auto& [variable, value] : c.environment)
            environment += std::string(variable) + "=" + value + " ";
        SCOPED_TRACE("environment: " + environment);
        const std::string report =
            std::string("process: ") + c.categories + "; environment: " + c.categories + "\n";
        EXPECT_EXIT(ApplyAndReport(c.environment), testing::ExitedWithCode(0), testing::HasSubstr(report));
    }
}

} // namespace
