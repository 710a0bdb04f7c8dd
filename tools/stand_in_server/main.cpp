// The stand-in services as a program, for the demo and the smoke run: the notice, the cloud disk,
// the message board, the picture hosts, the statistics page and the game site, on 127.0.0.1, until
// SIGINT or SIGTERM.
//
//   stand_in_server --content FILE --shares FOLDER --database DESCRIPTION [--port N] [--slow NAME]
//
// FILE describes what the services show (demo_content.json); every file of FOLDER becomes a share of
// the cloud disk. Once listening, the server writes the hero database that DESCRIPTION describes
// (hero_description.h) into FOLDER, shares it, and the notice names it; its password is the first
// line of standard input. A text "share:NAME" in DESCRIPTION becomes the link under which the cloud
// disk shares FOLDER's file NAME. With --slow, FOLDER's file NAME downloads at a few kilobytes a
// second, so that a run can watch its progress. Prints the settings.ini lines that point the program
// at the services (Key=Value), each share's link ("share NAME LINK") and the path its file downloads
// from ("file NAME PATH"), then "ready"; after that one line per request received:
// "request METHOD HOST TARGET", and for each feedback post the message board received, what the
// user sent: "board message: TEXT" and "board contact: TEXT" (decoded, in UTF-8, line breaks shown
// as \n).

#include "demo_content.h"
#include "demo_services.h"
#include "platform/text/charset.h"

#include <QGuiApplication>

#include <csignal>
#include <cstdio>
#include <ctime>
#include <exception>
#include <iostream>
#include <map>
#include <string>

namespace {

struct Options {
    std::string content;
    std::string shares;
    std::string database;
    int port = 0;
    std::string slow;
};

bool ReadOptions(int argc, char** argv, Options& options) {
    std::map<std::string, std::string> values;
    for (int i = 1; i + 1 < argc; i += 2)
        values[argv[i]] = argv[i + 1];
    if (argc % 2 == 0 || values.size() != static_cast<std::size_t>(argc / 2))
        return false;
    for (const auto& [name, value] : values) {
        if (name == "--content")
            options.content = value;
        else if (name == "--shares")
            options.shares = value;
        else if (name == "--database")
            options.database = value;
        else if (name == "--port")
            options.port = std::stoi(value);
        else if (name == "--slow")
            options.slow = value;
        else
            return false;
    }
    return !options.content.empty() && !options.shares.empty() && !options.database.empty();
}

void PrintNewRequests(const demo::DemoServices& services, std::size_t& printed) {
    const auto requests = services.Requests();
    for (; printed < requests.size(); ++printed) {
        const auto& request = requests[printed];
        std::printf("request %s %s %s\n", request.method.c_str(), request.host.c_str(),
                    request.target.c_str());
    }
    std::fflush(stdout);
}

// One log line, whatever the user typed: line breaks are written as \n.
std::string OnOneLine(const std::string& text) {
    std::string line;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue;
        line += text[i] == '\n' || text[i] == '\r' ? std::string("\\n") : std::string(1, text[i]);
    }
    return line;
}

void PrintNewPosts(const demo::DemoServices& services, std::size_t& printed) {
    const auto posts = services.BoardPosts();
    for (; printed < posts.size(); ++printed) {
        // The program posts GBK bytes.
        for (const auto& [label, field] :
             {std::pair{"message", "content[0]"}, std::pair{"contact", "content[1]"}})
            std::printf("board %s: %s\n", label,
                        OnOneLine(platform::GbkToUtf8(posts[printed].Field(field))).c_str());
    }
    std::fflush(stdout);
}

// The first line of standard input, as a GBK text like all the program's texts.
std::string DatabasePassword() {
    std::string password;
    if (std::getline(std::cin, password) && !password.empty() && password.back() == '\r')
        password.pop_back();
    return platform::Utf8ToGbkText(password);
}

} // namespace

int main(int argc, char** argv) {
    // Blocked before any thread starts, so that only the wait below receives them.
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGINT);
    sigaddset(&stop, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stop, nullptr);

    Options options;
    try {
        if (!ReadOptions(argc, argv, options)) {
            std::fprintf(stderr,
                         "usage: %s --content FILE --shares FOLDER --database DESCRIPTION [--port N] "
                         "[--slow NAME]\n",
                         argv[0]);
            return 2;
        }
    } catch (const std::exception&) {
        std::fprintf(stderr, "%s: --port takes a number\n", argv[0]);
        return 2;
    }
    // The pictures' captions need fonts; this program shows no window.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);

    try {
        demo::DemoServices services(demo::ReadDemoContent(options.content), options.shares, options.database,
                                    DatabasePassword());
        services.Start(options.port);
        if (!options.slow.empty())
            services.ServeSlowly(options.slow);
        for (const auto& [name, value] : services.Settings())
            std::printf("%s=%s\n", name.c_str(), value.c_str());
        for (const auto& [name, link] : services.ShareLinks()) {
            std::printf("share %s %s\n", name.c_str(), link.c_str());
            std::printf("file %s %s\n", name.c_str(), services.FilePathOf(name).c_str());
        }
        std::printf("ready\n");
        std::fflush(stdout);

        std::size_t requestsPrinted = 0;
        std::size_t postsPrinted = 0;
        const auto printNew = [&] {
            PrintNewRequests(services, requestsPrinted);
            PrintNewPosts(services, postsPrinted);
        };
        const timespec tick{0, 200 * 1000 * 1000};
        while (sigtimedwait(&stop, nullptr, &tick) < 0)
            printNew();
        printNew();
        services.Stop();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s: %s\n", argv[0], error.what());
        return 1;
    }
    return 0;
}
