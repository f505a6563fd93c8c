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
