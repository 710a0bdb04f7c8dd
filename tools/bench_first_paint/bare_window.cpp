// first_paint_bare_window WIDTH HEIGHT
//
// A bare Qt window of the given size in a program that links Qt's widgets alone: what any Qt program
// pays before its first paint, set against the main window by bench_first_paint.

#include "first_paint_report.h"

#include <QApplication>
#include <QWidget>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 3)
        return 2;
    QApplication application(argc, argv);
    bench::ReportFirstPaint();
    QWidget window;
    window.resize(std::atoi(argv[1]), std::atoi(argv[2]));
    window.show();
    application.exec();
    return 1;
}
