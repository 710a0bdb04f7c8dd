// edb_builder DESCRIPTION.json OUTPUT.edb [PASSWORD]
//
// Writes a record database from a JSON description (hero_description.h). Without PASSWORD on the
// command line the first line of standard input is the password, so that it need not appear in the
// process list.

#include "hero_description.h"
#include "platform/text/charset.h"

#include <cstdio>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr, "usage: %s DESCRIPTION.json OUTPUT.edb [PASSWORD]\n", argv[0]);
        return 2;
    }
    std::string password;
    if (argc == 4)
        password = argv[3];
    else if (std::getline(std::cin, password) && !password.empty() && password.back() == '\r')
        password.pop_back();
    // The program's passwords are GBK texts like all its texts; the terminal speaks UTF-8.
    password = platform::Utf8ToGbkText(password);

    std::string error;
    auto description = edb::ReadDescription(argv[1], error);
    if (!description || !platform::BuildRecordDatabase(argv[2], password, description->fields,
                                                       description->records, &error)) {
        std::fprintf(stderr, "edb_builder: %s\n", error.c_str());
        return 1;
    }
    std::printf("%s: %zu fields, %zu records\n", argv[2], description->fields.size(),
                description->records.size());
    return 0;
}
