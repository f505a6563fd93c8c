/*
 * Turns the JSON text of a build description into typed fields, or throws UpdateError at the first
 * member that fails. Each value passes two gates: member() checks presence and JSON type, then
 * parse() checks form or range before the field is relied on. A separate comparison orders two
 * versions that are already parsed.
 */
#include "update/BuildDescription.h"

#include "records/Json.h"
#include "update/UpdateError.h"

#include <QRegularExpression>

#include <tuple>

namespace {

// Asking for number_unsigned also admits signed integers, so -5 passes here and the caller's range
// check has to refuse it; 12.0 is a float and fails. The returned reference points into the map,
// which must outlive it.
const Json &member(const Json &map, const char *key, Json::value_t type)
{
    const auto found = map.find(key);
    const bool numberWanted = type == Json::value_t::number_unsigned;
    if (found == map.end()
        || (numberWanted ? !found->is_number_unsigned() && !found->is_number_integer() : found->type() != type))
        throw UpdateError(QStringLiteral("build description: \"%1\" is missing or of the wrong type")
                              .arg(QLatin1String(key)));
    return *found;
}

} // namespace

BuildDescription BuildDescription::parse(const QByteArray &json, const QUrl &descriptionUrl)
{
    const Json map = parseJsonBounded(json.constBegin(), json.constEnd());
    if (map.is_discarded() || !map.is_object())
        throw UpdateError(QStringLiteral("build description: not a JSON object"));

    BuildDescription description;
    description.version = fromStd(member(map, "version", Json::value_t::string).get<std::string>());
    // Nine digits at most keep each number at or below 999999999, which fits a 32-bit int.
    static const QRegularExpression versionForm(QStringLiteral("^\\d{1,9}\\.\\d{1,9}\\.\\d{1,9}\\+\\d{1,9}$"));
    // The version names a folder on disk, so only the exact a.b.c+d form is taken.
    if (!versionForm.match(description.version).hasMatch())
        throw UpdateError(QStringLiteral("build description: version \"%1\" is not of the form a.b.c+d")
                              .arg(description.version));
    description.parsedVersion = MyAppVersion::fromString(description.version);

    const QUrl relative(fromStd(member(map, "url", Json::value_t::string).get<std::string>()), QUrl::StrictMode);
    // A bare file name replaces the last path segment of descriptionUrl, while an absolute address
    // stays as it is. The scheme is therefore tested on the resolved address, since a relative one
    // has none of its own.
    description.url = descriptionUrl.resolved(relative);
    if (!relative.isValid() || !(description.url.scheme() == u"http" || description.url.scheme() == u"https"))
        throw UpdateError(QStringLiteral("build description: \"url\" is not an http(s) address"));

    const Json &size = member(map, "size", Json::value_t::number_unsigned);
    // An unsigned value above the qint64 range turns negative in this conversion, so the test for
    // a positive number catches it as well.
    description.size = size.get<qint64>();
    if (description.size <= 0)
        throw UpdateError(QStringLiteral("build description: \"size\" must be a positive number of bytes"));
    // Far beyond any build, and small enough that the room it needs on disk (the package, 16
    // times it unpacked and a margin) and its transfer deadline are plain sums.
    if (description.size > kMaxPackageBytes)
        throw UpdateError(QStringLiteral("build description: \"size\" is larger than the %1 bytes a package may have")
                              .arg(kMaxPackageBytes));

    const QByteArray hex = QByteArray::fromStdString(member(map, "sha256", Json::value_t::string).get<std::string>());
    static const QRegularExpression hexForm(QStringLiteral("^[0-9a-fA-F]{64}$"));
    if (!hexForm.match(QString::fromLatin1(hex)).hasMatch())
        throw UpdateError(QStringLiteral("build description: \"sha256\" is not 64 hexadecimal digits"));
    // fromHex skips characters that are not hex digits instead of failing, so the pattern has to
    // be checked first; 64 digits give 32 bytes.
    description.sha256 = QByteArray::fromHex(hex);

    const Json &published = member(map, "published", Json::value_t::number_unsigned);
    description.published = published.get<qint64>();
    if (description.published <= 0)
        throw UpdateError(QStringLiteral("build description: \"published\" must be a positive number of seconds"));

    // Both absent leaves the two optionals empty. A key with a null value counts as present and
    // then fails the type check in member().
    const bool hasSerial = map.contains("serial"), hasExpiry = map.contains("expires");
    if (hasSerial != hasExpiry)
        throw UpdateError(QStringLiteral("build description: \"serial\" and \"expires\" come together"));
    if (hasSerial) {
        description.serial = member(map, "serial", Json::value_t::number_unsigned).get<qint64>();
        description.expires = member(map, "expires", Json::value_t::number_unsigned).get<qint64>();
        if (*description.serial <= 0 || *description.expires <= 0)
            throw UpdateError(QStringLiteral("build description: \"serial\" and \"expires\" must be positive"));
    }
    return description;
}

bool publishedIsNewer(const MyAppVersion &published, const MyAppVersion &running)
{
    // The first differing number decides: 1.5.0+1 is newer than 1.4.9+80. Equal versions give
    // false.
    return std::tie(published.mainVersion, published.featuerNumber, published.bugNumber, published.buildNumber)
           > std::tie(running.mainVersion, running.featuerNumber, running.bugNumber, running.buildNumber);
}
