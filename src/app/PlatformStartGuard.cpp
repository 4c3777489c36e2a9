#include "PlatformStartGuard.h"

#include "lng/Messages.h"

#include <QByteArray>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// A message held back, with copies of the texts its context points to.
struct HeldMessage {
    QtMsgType type;
    QByteArray file;
    int line;
    QByteArray function;
    QByteArray category;
    QString text;
};

// The guard's state; the handler is a plain function. Everything runs on
// the thread that makes the application.
QtMessageHandler previousHandler = nullptr;
std::vector<HeldMessage>* heldMessages = nullptr;
QByteArray* failureLine = nullptr;

void holdMessage(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtFatalMsg) {
        // The platform could not be opened; Qt would abort after this.
        std::fputs(failureLine->constData(), stderr);
        std::fflush(stderr);
        std::_Exit(2);
    }
    heldMessages->push_back({type, QByteArray(context.file), context.line, QByteArray(context.function),
                             QByteArray(context.category), text});
}

}  // namespace

PlatformStartGuard::PlatformStartGuard(const QString& failureText)
{
    heldMessages = new std::vector<HeldMessage>;
    failureLine = new QByteArray((failureText.isEmpty() ? noDisplayMessage() : failureText).toLocal8Bit() + '\n');
    previousHandler = qInstallMessageHandler(holdMessage);
}

PlatformStartGuard::~PlatformStartGuard()
{
    qInstallMessageHandler(previousHandler);
    for (const HeldMessage& held : *heldMessages) {
        const QMessageLogContext context(held.file.isNull() ? nullptr : held.file.constData(), held.line,
                                         held.function.isNull() ? nullptr : held.function.constData(),
                                         held.category.isNull() ? nullptr : held.category.constData());
        qt_message_output(held.type, context, held.text);
    }
    delete heldMessages;
    heldMessages = nullptr;
    delete failureLine;
    failureLine = nullptr;
}

QString PlatformStartGuard::noDisplayMessage()
{
    return lngFormat("MSG_NO_DISPLAY");
}
