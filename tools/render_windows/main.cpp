// Renders the windows as their templates build them, offscreen, into PNG files:
//   render_windows <folder>
// writes home_page.png and feedback_window.png, and hero_page.png and interface_page.png with a few
// made-up heroes, for looking at the kit's drawing without a display.

#include "platform/ui/controls.h"
#include "platform/ui/kit.h"
#include "platform/ui/kit_html.h"
#include "platform/ui/kit_units.h"
#include "platform/ui/kit_window.h"
#include "platform/ui/runtime.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QPainter>
#include <QTemporaryDir>
#include <cstdio>
#include <fstream>

namespace {

using platform::Text;

// The window name used by every kit call in this file.
const Text Main = "MainWindow";

bool Save(const Text& window, const QString& path) {
    platform::kit::KitWindow* shown = platform::kit::FindWindow(window);
    // Pending events are processed first so that property changes are laid out and painted before
    // the window is grabbed.
    QApplication::processEvents();
    // A missing window and a failed write both print the same message and return false.
    if (!shown || !shown->grab().save(path)) {
        std::fprintf(stderr, "cannot render %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

// The gradient runs from `hue` to `hue` + 40, wrapping around; for example, hue 340 ends at 20.
// The icon is returned as encoded PNG bytes for the image group loader.
platform::Bytes SampleIcon(int hue) {
    QImage icon(120, 120, QImage::Format_RGB32);
    QPainter painter(&icon);
    QLinearGradient fill(0, 0, 120, 120);
    fill.setColorAt(0, QColor::fromHsv(hue, 120, 230));
    fill.setColorAt(1, QColor::fromHsv((hue + 40) % 360, 200, 110));
    painter.fillRect(icon.rect(), fill);
    painter.setPen(QPen(QColor(255, 255, 255, 90), 6));
    painter.drawEllipse(QPoint(60, 52), 26, 26);
    painter.drawLine(24, 118, 60, 84);
    painter.drawLine(96, 118, 60, 84);
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    icon.save(&buffer, "PNG");
    return bytes.toStdString();
}

// Four elements are inserted into the list box and two into the weekly box before any item is
// added; each item then gets its name at element 1 and image handles at elements 2 and 4.
void FillSampleHeroes() {
    const char* names[] = {"影刃", "霜弓", "铁卫",   "剑客",   "灵狐",   "炮手",
                           "晨曦", "疾风", "探索者", "光之子", "机械师", "卡牌师"};
    Text font("\xFF\xD8\xFF\xE0\x00\x10"
              "EX_UI-\x09\0\0\0",
              16);
    font += "微软雅黑|" + Text("\x0C\0\0\0", 4) + "|" + Text(4, '\0') + "|" + Text("\xFE\0\0\0", 4) + "|" +
            Text("\x03\0\0\0", 4);
    platform::ImageGroup* icons = platform::exui_leichushihua_GroupphotoEx();
    platform::ImageGroup* marks = platform::exui_leichushihua_GroupphotoEx();
    // This is the only picture loaded into `marks`, and the items below refer to it by index 1.
    platform::exui_zairuweitucongzijieji_GroupphotoEx(marks, platform::PictureResource("applied_mark.png"));
    const Text list = "英雄图标框";
    platform::exui_charuyuansu_IconboxEx(Main, list, 0, 0, 95, 100, 20, false, 3, font, 0);
    platform::exui_charuyuansu_IconboxEx(Main, list, 1, 10, 10, 80, 80, false, 1);
    platform::exui_charuyuansu_IconboxEx(Main, list, 0, 0, 10, 5, 1, false, 3, font, 0xFFFFFF);
    platform::exui_charuyuansu_IconboxEx(Main, list, 1, 50, 10, 40, 20, false, 1);
    const Text weekly = "周免英雄图标框";
    platform::exui_charuyuansu_IconboxEx(Main, weekly, 0, 0, 0, 50, 50, false, 3);
    platform::exui_charuyuansu_IconboxEx(Main, weekly, 1, 0, 0, 50, 50, false, 1);
    // The loop adds 24 items, and names repeat every 12. Item i's icon hue is i*29 % 360, so item
    // 13 gets 17. Items 1, 6, 11, 16 and 21 carry the mark, and the first ten also appear in the
    // weekly box with the same icon index.
    for (int i = 0; i < 24; ++i) {
        int item = platform::exui_jiaruxiangmu_IconboxEx(Main, list, true);
        platform::exui_zhiwenben_IconboxEx(Main, list, item, 1, names[i % 12], true);
        int index = platform::exui_zairuweitucongzijieji_GroupphotoEx(icons, SampleIcon(i * 29 % 360));
        platform::exui_zhishuzhi_IconboxEx(Main, list, item, 2,
                                           platform::exui_quweitujubing_GroupphotoEx(icons, index), true);
        if (i % 5 == 1)
            platform::exui_zhishuzhi_IconboxEx(Main, list, item, 4,
                                               platform::exui_quweitujubing_GroupphotoEx(marks, 1), true);
        if (i < 10) {
            int free = platform::exui_jiaruxiangmu_IconboxEx(Main, weekly, true);
            platform::exui_zhiwenben_IconboxEx(Main, weekly, free, 1, names[i], true);
            platform::exui_zhishuzhi_IconboxEx(Main, weekly, free, 2,
                                               platform::exui_quweitujubing_GroupphotoEx(icons, index), true);
        }
    }
    // These calls come after all items are added, so the box draws the full set.
    platform::exui_zhixuanzhong_IconboxEx(Main, list, 3);
    platform::exui_shuaxin_IconboxEx(Main, list);
}

} // namespace

int main(int argc, char** argv) {
    // This is set before `RuntimeStartUp`, so no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc != 2) {
        std::fprintf(stderr, "usage: render_windows <folder>\n");
        return 2;
    }
    QString folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(folder);
    // A program directory of its own whose statistics page is no web address: the HTML view fetches
    // nothing that could replace the sample page below while the windows are rendered.
    QTemporaryDir programDirectory;
    std::ofstream(programDirectory.filePath("settings.ini").toStdString())
        << "[settings]\nStatisticsPageUrl=about:blank\n";
    // Only the program name is passed on, so the runtime never sees the output folder argument.
    int arguments = 1;
    platform::RuntimeStartUp(arguments, argv, programDirectory.path().toStdString());

    // If the main window cannot be loaded, the program exits with 1 and renders nothing.
    if (!platform::LoadWindow(Main, false))
        return 1;
    auto* viewer =
        dynamic_cast<platform::kit::KitHtml*>(platform::kit::FindWindow(Main)->Control("超文本浏览框1"));
    const char8_t* sample = u8"<p style='color:#C9C4DA'>访问统计</p>"
                            u8"<p style='color:#E2B86E;font-size:20px'>今日 1,024 · 累计 86,512</p>";
    // The UTF-8 literal is handed over as plain chars with its bytes unchanged.
    viewer->ShowPage(reinterpret_cast<const char*>(sample));
    // Where the program's created routine puts the page marker.
    platform::WriteProperty(Main, "选择夹热点", platform::PropTop, 115);
    // Each later line calls `Save` before `&& saved`, so every picture is attempted even after an
    // earlier failure.
    bool saved = Save(Main, folder + "/home_page.png");

    FillSampleHeroes();
    // Page 2 of this tab control is the one written as hero_page.png.
    platform::WriteProperty(Main, "英雄框架选择夹", platform::PropValue, 2);
    saved = Save(Main, folder + "/hero_page.png") && saved;
    platform::WriteProperty(Main, "英雄皮肤底部框架", platform::PropLeft, 172);
    platform::WriteProperty(Main, "标签EX1", platform::PropValue, Text("影刃"));
    platform::WriteProperty(Main, "进度条EX1", platform::PropValue, 64);
    platform::WriteProperty(Main, "标签EX2", platform::PropValue, Text("正在下载皮肤 64%"));
    saved = Save(Main, folder + "/skin_panel.png") && saved;
    // Page 3 of this tab control is the one written as interface_page.png.
    platform::WriteProperty(Main, "英雄框架选择夹", platform::PropValue, 3);
    platform::WriteProperty(Main, "进度条EX2", platform::PropValue, 30);
    platform::WriteProperty(Main, "标签EX6", platform::PropValue, Text("正在下载界面包..."));
    saved = Save(Main, folder + "/interface_page.png") && saved;

    if (!platform::LoadWindow("FeedbackWindow", false))
        return 1;
    saved = Save("FeedbackWindow", folder + "/feedback_window.png") && saved;
    std::fflush(stdout);
    // `_Exit` ends the process without running destructors or atexit handlers, so stdout is
    // flushed first to keep the printed paths.
    std::_Exit(saved ? 0 : 1);
}
