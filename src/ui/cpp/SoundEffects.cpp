/*
 * Loads both toast sounds at construction and plays the one a toast asks for.
 */
#include "SoundEffects.h"

#include "AssetCatalog.h"

SoundEffects::SoundEffects(QObject *parent)
    : QObject(parent)
    , m_success(this)
    , m_error(this)
{
    m_success.setSource(AssetCatalog::url(QStringLiteral("sound/success.wav")));
    m_error.setSource(AssetCatalog::url(QStringLiteral("sound/error.wav")));
}

void SoundEffects::play(ToastSound sound)
{
    QSoundEffect &effect = sound == ToastSound::error ? m_error : m_success;
    // Without a source there is nothing to play, so the call ends quietly.
    if (effect.source().isEmpty())
        return;
    effect.play();
}
