#include "Catalogue.h"

#include "app/Router.h"
#include "l10n/S.h"

#include <QHash>

namespace {
// Names of icon-only controls, for screen readers and outside automation.
const QHash<QString, QString> &spokenOnly()
{
    static const QHash<QString, QString> texts{
        {QStringLiteral("a11yBack"), QStringLiteral("Back")},
        {QStringLiteral("a11yClose"), QStringLiteral("Close")},
        {QStringLiteral("a11yLoading"), QStringLiteral("Loading")},
        {QStringLiteral("a11yCloseNotification"), QStringLiteral("Close notification")},
        {QStringLiteral("a11yPageNotFound"), QStringLiteral("Page not found")},
        {QStringLiteral("a11yPaymentQrCode"), QStringLiteral("Payment QR code")},
        {QStringLiteral("a11yVersion"), QStringLiteral("Version")},
    };
    return texts;
}
} // namespace

QString Catalogue::text(const QString &key) const
{
    const auto it = spokenOnly().find(key);
    return it != spokenOnly().end() ? *it : S::current().message(key);
}

QString Catalogue::text(const QString &key, const QString &argument) const
{
    return S::current().message(key, argument);
}

QVariantList Catalogue::homeLanguages() const
{
    QVariantList list;
    const QList<Languages> &all = LanguagesEx::values();
    for (auto it = all.crbegin(); it != all.crend(); ++it)
        list.append(int(*it));
    return list;
}

QString Catalogue::languageName(int language) const
{
    return LanguagesEx::name(Languages(language));
}

void Catalogue::chooseLanguage(int language) const
{
    navigateToMachinesPage(Languages(language));
}
