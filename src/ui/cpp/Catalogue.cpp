#include "Catalogue.h"

#include "l10n/S.h"

QString Catalogue::text(const QString &key) const
{
    return S::current().message(key);
}

QString Catalogue::text(const QString &key, const QString &argument) const
{
    return S::current().message(key, argument);
}

QString Catalogue::styledLine(const QString &key, const QString &argument) const
{
    // A noncharacter marks the argument's place: no catalogue text or outside value holds it.
    const QString mark(QChar(0xFDD0));
    return S::current().message(key, mark).toHtmlEscaped().replace(
        mark, QStringLiteral("<b>") + argument.toHtmlEscaped() + QStringLiteral("</b>"));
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
