#pragma once
// Answering modal dialogs in window tests: the test's own call is blocked in
// the dialog's exec() while the dialog is open, so the answer is prepared
// beforehand and runs from a timer once the dialog shows.

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// Runs action on the next modal widget of type T as soon as it shows.
template <class T>
void onNextModal(std::function<void(T*)> action)
{
    // Owned by the application, so that a poll still waiting when the test
    // ends goes with it (a dialog answered otherwise leaves it running).
    auto* poll = new QTimer(qApp);
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, clock, action] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* dialog = qobject_cast<T*>(modal)) {
            poll->stop();
            poll->deleteLater();
            QPointer<QDialog> answered = dialog;
            action(dialog);
            // A dialog the action left open would block the test for good:
            // report it and close it.
            QTimer::singleShot(2000, [answered] {
                if (answered && answered->isVisible()) {
                    ADD_FAILURE() << "the modal dialog stayed open";
                    answered->done(QDialog::Rejected);
                }
            });
        } else if (clock->elapsed() > 30000) {
            poll->stop();
            poll->deleteLater();
            ADD_FAILURE() << "no modal " << T::staticMetaObject.className() << " appeared";
            if (auto* other = qobject_cast<QDialog*>(modal))
                other->done(QDialog::Rejected);
        }
    });
    poll->start();
}

// Answers every modal T that shows while it lives, and counts them; a test
// that does not expect the dialog sees a count of 0 instead of a hang.
template <class T>
class ModalWatcher {
public:
    explicit ModalWatcher(std::function<void(T*)> answer) : m_answer(std::move(answer))
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget())) {
                ++m_count;
                m_answer(dialog);
            }
        });
        m_timer.start();
    }
    int count() const { return m_count; }

private:
    QTimer m_timer;
    std::function<void(T*)> m_answer;
    int m_count = 0;
};
