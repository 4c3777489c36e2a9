// The yardstick of window_bench start: a bare Qt Widgets program that shows
// an empty QMainWindow of the main window's size and nothing else. It links
// Qt Widgets only and makes no choices of its own (no application
// attributes, no environment).

#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("bare window"));
    window.resize(832, 606);
    window.show();
    return QApplication::exec();
}
