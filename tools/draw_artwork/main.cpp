// Writes every picture of the program into the folder given (resources/pictures):
//   draw_artwork <folder>
// or the hero pictures of a hero database description into a game folder (the demo's):
//   draw_artwork --heroes <description.json> <game folder> [--without-icon <key>]...

#include "artwork.h"
#include "hero_pictures.h"

#include <QDir>
#include <QGuiApplication>
#include <cstdio>
#include <functional>
#include <vector>

int main(int argc, char** argv) {
    // This must be set before the application object exists, so the pictures are drawn without a
    // display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    // The hero mode needs the flag, a description and a game folder; with fewer arguments the call
    // falls through to the folder mode check.
    if (arguments.size() >= 4 && arguments[1] == "--heroes") {
        QStringList withoutIcon;
        // Options are read in pairs from index 4, and a pair whose first word is not
        // "--without-icon" is skipped. For "--heroes d.json g --without-icon K", i=4 matches and K
        // is added; a single trailing word is ignored.
        for (int i = 4; i + 1 < arguments.size(); i += 2)
            if (arguments[i] == "--without-icon")
                withoutIcon << arguments[i + 1];
        QString error;
        if (!artwork::DrawHeroPictures(arguments[2], arguments[3], withoutIcon, error)) {
            std::fprintf(stderr, "draw_artwork: %s\n", qPrintable(error));
            return 1;
        }
        return 0;
    }
    // Any count other than one folder argument prints usage and exits with 2, which is distinct
    // from the 1 returned on write failures.
    if (argc != 2) {
        std::fprintf(
            stderr,
            "usage: draw_artwork <folder>\n"
            "       draw_artwork --heroes <description.json> <game folder> [--without-icon <key>]...\n");
        return 2;
    }
    // `mkpath(".")` creates the folder and any missing parents, and succeeds if the folder already
    // exists.
    QDir folder(QString::fromLocal8Bit(argv[1]));
    folder.mkpath(".");

    struct Picture {
        const char* name;
        std::function<QImage()> draw;
    };
    // The file names decide the format. "close.png" reuses the exit button's picture, and the
    // advertisement placeholders are drawn at the fixed sizes given here.
    const std::vector<Picture> pictures = {
        {"background.jpg", artwork::Background},
        {"logo.png", artwork::Logo},
        {"menu.png", artwork::MenuButton},
        {"minimise.png", artwork::MinimiseButton},
        {"exit.png", artwork::ExitButton},
        {"close.png", artwork::ExitButton},
        {"start_game.png", artwork::StartGameButton},
        {"clear_skins.png", artwork::ClearSkinsButton},
        {"search.png", artwork::SearchButton},
        {"panel_handle.png", artwork::PanelHandle},
        {"ward_handle.png", artwork::WardHandle},
        {"applied_mark.png", artwork::AppliedMark},
        {"ad_banner.jpg", [] { return artwork::AdPlaceholder(847, 64); }},
        {"ad_large.jpg", [] { return artwork::AdPlaceholder(504, 256); }},
        {"ad_small_left.jpg", [] { return artwork::AdPlaceholder(340, 64); }},
        {"ad_small_right.jpg", [] { return artwork::AdPlaceholder(503, 64); }},
    };
    for (const Picture& picture : pictures) {
        QString path = folder.filePath(picture.name);
        QImage image = picture.draw();
        // Unlike the hero pictures' save, this suffix test is case-sensitive.
        bool jpeg = path.endsWith(".jpg");
        if (jpeg)
            image = image.convertToFormat(QImage::Format_RGB32);
        // JPEG files are saved at quality 90 after dropping alpha, and PNG files use the default
        // quality (-1).
        if (!image.save(path, nullptr, jpeg ? 90 : -1)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            // The first failed write stops the run, and files written before it remain.
            return 1;
        }
        // Each written file is reported with the size of the image as saved.
        std::printf("%s %dx%d\n", picture.name, image.width(), image.height());
    }
    return 0;
}
