#include "platform/ui/process_locale.h"

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <langinfo.h>
#include <string>

namespace platform {
namespace {

constexpr const char* Utf8CharacterType = "C.UTF-8";

// Every category but the character type, by its environment variable.
constexpr const char* OtherCategories[] = {"LC_COLLATE", "LC_MESSAGES", "LC_MONETARY",       "LC_NUMERIC",
                                           "LC_TIME",    "LC_ADDRESS",  "LC_IDENTIFICATION", "LC_MEASUREMENT",
                                           "LC_NAME",    "LC_PAPER",    "LC_TELEPHONE"};

bool CharacterTypeIsUtf8() {
    return std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
}

void TakeUtf8CharacterTypeInEnvironment() {
    // LC_ALL outranks LC_CTYPE: its locale goes to each other category by name instead, so that they
    // all stay as they were.
    if (const char* all = std::getenv("LC_ALL"); all && *all) {
        const std::string locale = all;
        for (const char* category : OtherCategories)
            ::setenv(category, locale.c_str(), 1);
        ::unsetenv("LC_ALL");
    }
    ::setenv("LC_CTYPE", Utf8CharacterType, 1);
}

} // namespace

void ApplyProcessLocale() {
    std::setlocale(LC_ALL, "");
    if (CharacterTypeIsUtf8())
        return;
    // A system without C.UTF-8 keeps the character type it has.
    if (std::setlocale(LC_CTYPE, Utf8CharacterType))
        TakeUtf8CharacterTypeInEnvironment();
}

} // namespace platform
