#pragma once

#include "notify/Notifier.h"

#include <QObject>
#include <QSoundEffect>

// The two toast sounds, each one effect loaded once and replayed; a sound that plays again
// before it ended starts over. Without an audio device the effect stays silent: no error.
class SoundEffects : public QObject, public SoundPlayer
{
    Q_OBJECT
public:
    explicit SoundEffects(QObject *parent = nullptr);
    void play(ToastSound sound) override;

private:
    QSoundEffect m_success;
    QSoundEffect m_error;
};
