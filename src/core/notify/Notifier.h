#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <exception>
#include <memory>

// The four kinds of toast; each has its colour and icon on screen and a sound.
enum class ToastType { success, error, info, warning };

enum class ToastSound { success, error };

struct Toast
{
    quint64 id = 0;
    ToastType type = ToastType::info;
    QString title;
    QString description;
    int closeAfterMs = 0;
};

// Sound output and the clipboard live in the GUI layer; core only talks to these.
class SoundPlayer
{
public:
    virtual ~SoundPlayer() = default;
    virtual void play(ToastSound sound) = 0;
};

class ClipboardWriter
{
public:
    virtual ~ClipboardWriter() = default;
    virtual void setText(const QString &text) = 0;
};

// Queue of toasts waiting for the overlay. Toasts raised before any window exists stay
// queued until the overlay takes them. The console makes one and hands it to every holder that
// tells the person at the screen something; a test makes its own and reads what it queued.
class Notifier : public QObject
{
    Q_OBJECT
public:
    static constexpr int kShortCloseMs = 3000;
    static constexpr int kLongCloseMs = 6000;
    // Title and description together show at most this many characters; a longer text ends in "…".
    static constexpr qsizetype kMaxToastChars = 300;

    void raise(ToastType type, const QString &title, const QString &description, int closeAfterMs);
    // Hands the waiting toasts to the overlay and empties the queue.
    QList<Toast> takePending();
    const QList<Toast> &pending() const { return m_pending; }

    void setSoundPlayer(SoundPlayer *player) { m_sound = player; }
    void setClipboard(ClipboardWriter *clipboard) { m_clipboard = clipboard; }
    void play(ToastSound sound);
    void playSuccess() { play(ToastSound::success); }
    void playError() { play(ToastSound::error); }
    void copyToClipboard(const QString &text);

    // Title only; closes after 3 s.
    void showText(ToastType type, const QString &text);
    // Title and description; closes after 6 s.
    void show(ToastType type, const QString &title, const QString &description);

    // Shows any error as an error toast, the backend's own "message" or "error" text where there is one.
    void logError(std::exception_ptr error);
    void logError(const std::exception &error);
    void logError(const QString &text);
    // A failed step of what the customer is doing: the step's own title (from the catalogue) and,
    // under it, the cause as logError would word it.
    void logError(const QString &title, std::exception_ptr error);

    // Puts the text on the clipboard and confirms it with an info toast.
    void copyText(const QString &text);

signals:
    void toastRaised();

private:
    QList<Toast> m_pending;
    quint64 m_nextId = 1;
    SoundPlayer *m_sound = nullptr;
    ClipboardWriter *m_clipboard = nullptr;
};

namespace ToastTypeEx {
ToastSound sound(ToastType type);
} // namespace ToastTypeEx

// The cause of an error as logError words it, for a toast's description or the debug console.
QString errorCause(std::exception_ptr error);
// An error of work whose screen is gone: the debug console hears of it, the screen does not.
void logQuietly(const QString &what, std::exception_ptr error);
