// Saves what an X display shows of one window (or of the whole screen) as a PNG file, for the
// pictures in docs/. Runs on the display that DISPLAY names.
//
//   screen_grab OUTPUT.png [WINDOW_ID]

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: %s OUTPUT.png [WINDOW_ID]\n", argv[0]);
        return 2;
    }
    const std::string output = argv[1];
    const WId window = argc == 3 ? std::stoull(argv[2], nullptr, 0) : 0;
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication application(argc, argv);
    const QPixmap picture = QGuiApplication::primaryScreen()->grabWindow(window);
    if (picture.isNull() || !picture.save(QString::fromStdString(output), "PNG")) {
        std::fprintf(stderr, "%s: cannot grab the window or write %s\n", argv[0], output.c_str());
        return 1;
    }
    return 0;
}
