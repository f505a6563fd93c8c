/*
 * Closes two ways by which a QML engine could reach foreign content. An interceptor checks each
 * address the engine resolves and swaps a refused one for an empty URL; a network manager factory
 * answers any request that still gets made with a reply that has already failed. The import
 * folders are copied when the interceptor is built, so import paths must be added to the engine
 * before keepToOwnUrls is called.
 */
#include "OwnUrlsOnly.h"

#include <QDebug>
#include <QDir>
#include <QLibraryInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QQmlAbstractUrlInterceptor>
#include <QQmlEngine>
#include <QQmlNetworkAccessManagerFactory>
#include <QTimer>

namespace {

// Ends at once with "access denied", having sent nothing anywhere.
class RefusedReply : public QNetworkReply
{
public:
    RefusedReply(const QNetworkRequest &request, QNetworkAccessManager::Operation operation, QObject *parent)
        : QNetworkReply(parent)
    {
        setRequest(request);
        setUrl(request.url());
        setOperation(operation);
        open(QIODevice::ReadOnly);
        setError(ContentAccessDenied, QStringLiteral("The console loads no address from the network"));
        // The reply already counts as finished if asked directly. The signals follow from the
        // event loop, and are dropped if the reply is deleted first.
        setFinished(true);
        // Whoever asked connects to the reply after this returns.
        QTimer::singleShot(0, this, [this] {
            emit errorOccurred(ContentAccessDenied);
            emit finished();
        });
    }
    // Nothing is under way that could be stopped.
    void abort() override {}

protected:
    qint64 readData(char *, qint64) override { return -1; }
};

class RefusingNetwork : public QNetworkAccessManager
{
public:
    using QNetworkAccessManager::QNetworkAccessManager;

protected:
    QNetworkReply *createRequest(Operation operation, const QNetworkRequest &request, QIODevice *) override
    {
        qWarning().noquote() << "Refused a network request of the screens:" << request.url().toDisplayString();
        return new RefusedReply(request, operation, this);
    }
};

class RefusingNetworkFactory : public QQmlNetworkAccessManagerFactory
{
public:
    // QML may call this from more than one thread; the factory holds no state that calls could
    // share.
    QNetworkAccessManager *create(QObject *parent) override { return new RefusingNetwork(parent); }
};

class OwnUrlInterceptor : public QQmlAbstractUrlInterceptor
{
public:
    explicit OwnUrlInterceptor(const QQmlEngine &engine)
    {
        // Where Qt's own QML modules (QtQuick.Dialogs, the effects, the keyboard) are read from.
        QStringList folders = engine.importPathList();
        folders << QLibraryInfo::path(QLibraryInfo::QmlImportsPath);
        for (const QString &folder : std::as_const(folders)) {
            // Qt counts resource paths (":/...") as absolute, hence the second test. The closing
            // slash makes the prefix match whole folder names: "/opt/qml/" does not match
            // "/opt/qml-extra/A.qml".
            if (QDir::isAbsolutePath(folder) && !folder.startsWith(QLatin1Char(':')))
                m_moduleFolders << QDir::cleanPath(folder) + QLatin1Char('/');
        }
    }

    QUrl intercept(const QUrl &url, DataType) override
    {
        if (url.isEmpty() || isOwn(url))
            return url;
        qWarning().noquote() << "Refused an address that is not the console's own:" << url.toDisplayString();
        return QUrl();
    }

private:
    bool isOwn(const QUrl &url) const
    {
        const QString scheme = url.scheme();
        if (scheme == QLatin1String("qrc") || scheme == QLatin1String("image"))
            return true;
        // Relative to the document that names it ("./qmldir" of a component made from text).
        if (url.isRelative() && url.host().isEmpty())
            return true;
        if (!url.isLocalFile())
            return false;
        // Resolves ".." before comparing, or "/opt/qml/../../etc/x" would pass as a module file;
        // cleaned, it is "/etc/x".
        const QString path = QDir::cleanPath(url.toLocalFile());
        return std::any_of(m_moduleFolders.cbegin(), m_moduleFolders.cend(),
                           [&](const QString &folder) { return path.startsWith(folder); });
    }

    QStringList m_moduleFolders;
};

} // namespace

void keepToOwnUrls(QQmlEngine &engine)
{
    // The engine does not own either; they live as long as the process.
    static RefusingNetworkFactory network;
    engine.setNetworkAccessManagerFactory(&network);
    // Made for each engine, as it holds that engine's import folders. destroyed() is emitted from
    // the QObject destructor, after the engine's own destructor has run, so the engine no longer
    // uses it when it is deleted.
    auto *interceptor = new OwnUrlInterceptor(engine);
    QObject::connect(&engine, &QObject::destroyed, [interceptor] { delete interceptor; });
    engine.addUrlInterceptor(interceptor);
}
