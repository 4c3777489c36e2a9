// The yardstick of window_bench start: a bare Qt Widgets program that shows
// an empty QMainWindow of the main window's size and nothing else. It links
// Qt Widgets only and makes no choices of its own (no application
// attributes, no environment). With --text the window has a menu bar of
// four menus, so that it draws text (an empty window never loads a font).

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>

#include <cstring>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("bare window"));
    window.resize(832, 606);
    if (argc > 1 && std::strcmp(argv[argc - 1], "--text") == 0) {
        for (const char* title : {"File", "Edit", "Options", "View"})
            window.menuBar()->addMenu(QString::fromLatin1(title));
    }
    window.show();
    return QApplication::exec();
}
