#pragma once

#include <QObject>

// Deleter for a std::unique_ptr to a QObject that may still be inside one of its own signals
// when its owner lets go of it (a network reply resumes the awaiting coroutine from
// `finished`, and Qt goes on using the reply after that signal returns).
struct DeleteLater
{
    void operator()(QObject *object) const { object->deleteLater(); }
};
