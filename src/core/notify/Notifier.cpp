#include "notify/Notifier.h"

#include "http/HttpError.h"
#include "l10n/S.h"

#include <QDebug>

#include <optional>

namespace {
// The text cut to `room` characters, the last of them an ellipsis; a pair of surrogates stays whole.
QString clipped(const QString &text, qsizetype room)
{
    if (text.size() <= room)
        return text;
    if (room <= 0)
        return QString();
    qsizetype cut = room - 1;
    if (cut > 0 && text.at(cut - 1).isHighSurrogate())
        --cut;
    return text.left(cut) + QChar(0x2026);
}
} // namespace

void Notifier::raise(ToastType type, const QString &title, const QString &description, int closeAfterMs)
{
    play(ToastTypeEx::sound(type));
    // A backend's whole error page or a command's output would cover the screen.
    const QString shownTitle = clipped(title, kMaxToastChars);
    const QString shownDescription = clipped(description, kMaxToastChars - shownTitle.size());
    m_pending.append(Toast{m_nextId++, type, shownTitle, shownDescription, closeAfterMs});
    emit toastRaised();
}

QList<Toast> Notifier::takePending()
{
    QList<Toast> taken;
    taken.swap(m_pending);
    return taken;
}

void Notifier::play(ToastSound sound)
{
    // No sound device is no error: the toast shows all the same.
    if (m_sound)
        m_sound->play(sound);
}

void Notifier::copyToClipboard(const QString &text)
{
    if (m_clipboard)
        m_clipboard->setText(text);
}

void Notifier::showText(ToastType type, const QString &text) { raise(type, text, QString(), kShortCloseMs); }

void Notifier::show(ToastType type, const QString &title, const QString &description)
{
    raise(type, title, description, kLongCloseMs);
}

namespace ToastTypeEx {
ToastSound sound(ToastType type)
{
    return type == ToastType::error ? ToastSound::error : ToastSound::success;
}
} // namespace ToastTypeEx

namespace {

QString jsonText(const Json &value)
{
    return value.is_string() ? fromStd(value.get<std::string>()) : fromStd(value.dump());
}

// "message", else "error", else the whole value. In a JSON object answer a member that is
// present but not a text is shown as its JSON text rather than failing the report.
QString messageOf(const Json &map)
{
    for (const char *key : {"message", "error"}) {
        auto it = map.find(key);
        if (it != map.end() && !it->is_null())
            return jsonText(*it);
    }
    return jsonText(map);
}

// The first toast of a JSON error body sent as text: "message", else "error", else the
// whole decoded object. Nothing when the text is no JSON object, or when the member found
// is not a text.
std::optional<QString> messageOfJsonText(const std::string &raw)
{
    const Json decoded = parseJsonBounded(raw);
    if (decoded.is_discarded() || !decoded.is_object())
        return std::nullopt;
    for (const char *key : {"message", "error"}) {
        auto it = decoded.find(key);
        if (it != decoded.end() && !it->is_null())
            return it->is_string() ? std::optional(fromStd(it->get<std::string>())) : std::nullopt;
    }
    return fromStd(decoded.dump());
}

// `firstToast`: where a JSON error body sent as text is shown once on its own first; null: nowhere.
QString httpErrorText(const HttpError &error, Notifier *firstToast = nullptr)
{
    const auto &response = error.response();
    if (response && response->body.is_object())
        return messageOf(response->body);

    if (firstToast && response && response->body.is_string()) {
        // A JSON error body sent as plain text: its message first, then the raw body.
        if (auto first = messageOfJsonText(response->body.get_ref<const std::string &>()))
            firstToast->showText(ToastType::error, *first);
    }
    if (response && !response->raw.isEmpty())
        return QString::fromUtf8(response->raw);
    if (!error.message().isEmpty())
        return error.message();
    return S::current().unknownError();
}

} // namespace

void Notifier::logError(const QString &text) { showText(ToastType::error, text); }

void Notifier::logError(const std::exception &error)
{
    if (const auto *http = dynamic_cast<const HttpError *>(&error))
        logError(httpErrorText(*http, this));
    else
        logError(QString::fromUtf8(error.what()));
}

void Notifier::logError(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        logError(e);
    } catch (...) {
        logError(S::current().unknownError());
    }
}

QString errorCause(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const HttpError &e) {
        return httpErrorText(e);
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return S::current().unknownError();
    }
}

void Notifier::logError(const QString &title, std::exception_ptr error)
{
    show(ToastType::error, title, errorCause(error));
}

void logQuietly(const QString &what, std::exception_ptr error)
{
    qWarning().noquote() << what + QStringLiteral(":") << errorCause(error);
}

void Notifier::copyText(const QString &text)
{
    copyToClipboard(text);
    showText(ToastType::info, S::current().textCopied());
}
