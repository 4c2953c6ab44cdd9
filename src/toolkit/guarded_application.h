#pragma once
// The QApplication the program runs on: an exception that escapes an event despite the
// dispatch point goes to the application's exception display instead of ending the program.

#include <QApplication>

class GuardedApplication : public QApplication {
  public:
    GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}
    bool notify(QObject* receiver, QEvent* event) override;
};
