// minisign signatures as the console checks them, made here with libsodium in both of
// minisign's forms: "ED" (the file's BLAKE2b-512 hash signed, minisign's default) and the
// legacy "Ed" (the file itself signed). The end-to-end test signs with the minisign tool.
#include "MinisignSigning.h"
#include "update/Minisign.h"
#include "update/UpdateError.h"

#include <QTest>

#include <sodium.h>

namespace {

// Signed and checked as plain bytes. Nothing here parses it, so the short sha256 does not matter.
const QByteArray kMessage = R"({"version":"1.2.0+3","url":"quillomat-1.2.0+3.tar.gz","size":10,"sha256":"00"})";

} // namespace

class TestUpdateSignature : public QObject
{
    Q_OBJECT
private:
    KeyPair trusted;
    KeyPair stranger;

    // Two accepted keys, with the signing one second: a check that tried just the first key would
    // fail the good signatures.
    QList<MinisignPublicKey> keys() const
    {
        return {MinisignPublicKey::parse(stranger.publicLine()), MinisignPublicKey::parse(trusted.publicLine())};
    }

private slots:
    // sodium_init() returns 1 when the library is already set up and -1 on failure, so both 0 and
    // 1 are fine.
    void initTestCase() { QVERIFY(sodium_init() >= 0); }

    void goodSignaturesPass_data()
    {
        QTest::addColumn<QByteArray>("algorithm");
        QTest::addColumn<QByteArray>("comment");
        QTest::newRow("prehashed") << QByteArray("ED") << QByteArray("timestamp:1\tfile:quillomat.json");
        QTest::newRow("legacy") << QByteArray("Ed") << QByteArray("timestamp:1");
        // The trailing spaces belong to the signed comment. Trimming the line before checking
        // would break its signature.
        QTest::newRow("comment ending in spaces") << QByteArray("ED") << QByteArray("quillomat 1.2.0+3  ");
    }
    void goodSignaturesPass()
    {
        QFETCH(QByteArray, algorithm);
        QFETCH(QByteArray, comment);
        // verifyMinisign() reports a bad signature by throwing, so coming back from the call is
        // the pass.
        verifyMinisign(kMessage, minisig(trusted, kMessage, algorithm, comment), keys());
        // Windows line ends from an operator's editor change nothing.
        verifyMinisign(kMessage, minisig(trusted, kMessage, algorithm, comment).replace("\n", "\r\n"), keys());
    }

    void publicKeyFromAWholePubFile()
    {
        const QByteArray file = "untrusted comment: minisign public key\n" + trusted.publicLine() + "\n";
        // The key line alone and the whole file with its comment line have to give the same key.
        QCOMPARE(MinisignPublicKey::parse(file).keyIdHex(), MinisignPublicKey::parse(trusted.publicLine()).keyIdHex());
        QVERIFY_THROWS_EXCEPTION(UpdateError, MinisignPublicKey::parse("RWQ-not-a-key"));
        // Valid base64 of the right length, with an unknown mark in the first two bytes: the mark
        // has to be checked, not just the size.
        QVERIFY_THROWS_EXCEPTION(UpdateError, MinisignPublicKey::parse(("Xx" + trusted.keyId + trusted.publicKey).toBase64()));
    }

    void badSignaturesFailWithTheirReason_data()
    {
        QTest::addColumn<QByteArray>("message");
        QTest::addColumn<QByteArray>("signature");
        QTest::addColumn<QString>("reason");
        // The rows below mostly damage one part of this good signature. Its lines are the
        // untrusted comment, the signature, the trusted comment, and the signature that covers
        // that comment.
        const QByteArray good = minisig(trusted, kMessage, "ED");
        QList<QByteArray> lines = good.split('\n');

        QTest::newRow("message changed") << QByteArray(kMessage).replace("1.2.0", "9.2.0") << good
                                         << "the description does not match its signature";
        // The signature itself is correct, but its key pair is made for this row and is not in
        // keys().
        QTest::newRow("key not trusted") << kMessage << minisig(KeyPair(), kMessage, "ED") << "which this build does not trust";
        // The algorithm is part of what is checked: a plain signature cannot pass as a hashed one.
        QList<QByteArray> relabelled = minisig(trusted, kMessage, "Ed").split('\n');
        // The first two decoded bytes name the algorithm. The key id and the signature behind them
        // stay, so the checker finds the trusted key but compares the message's hash with a
        // signature made over the message itself.
        relabelled[1] = ("ED" + QByteArray::fromBase64(relabelled[1]).mid(2)).toBase64();
        QTest::newRow("legacy signature relabelled prehashed")
            << kMessage << relabelled.join('\n') << "the description does not match its signature";
        QList<QByteArray> comment = lines;
        comment[2] = "trusted comment: timestamp:2\tfile:quillomat.json";
        QTest::newRow("trusted comment changed") << kMessage << comment.join('\n')
                                                 << "the trusted comment does not match its signature";
        QList<QByteArray> global = lines;
        // 64 bytes is the right length, so the refusal has to come from the signature check and
        // not from the format.
        global[3] = QByteArray(64, '\0').toBase64();
        QTest::newRow("comment signature zeroed") << kMessage << global.join('\n')
                                                  << "the trusted comment does not match its signature";
        QList<QByteArray> algorithm = lines;
        algorithm[1] = ("EX" + QByteArray::fromBase64(lines[1]).mid(2)).toBase64();
        QTest::newRow("unknown algorithm") << kMessage << algorithm.join('\n') << "unknown algorithm";
        QList<QByteArray> shortened = lines;
        // 2 bytes of algorithm, 8 of key id and 64 of signature make 74; this leaves 73.
        shortened[1] = QByteArray::fromBase64(lines[1]).chopped(1).toBase64();
        QTest::newRow("signature one byte short") << kMessage << shortened.join('\n') << "is not valid base64 of 74 bytes";
        QTest::newRow("three lines") << kMessage << lines.mid(0, 3).join('\n') << "four-line form";
        QTest::newRow("empty") << kMessage << QByteArray() << "four-line form";
        QTest::newRow("an HTML error page") << kMessage << QByteArray("<html>404</html>") << "four-line form";
    }
    void badSignaturesFailWithTheirReason()
    {
        QFETCH(QByteArray, message);
        QFETCH(QByteArray, signature);
        QFETCH(QString, reason);
        try {
            verifyMinisign(message, signature, keys());
            QFAIL("the signature was accepted");
        } catch (const UpdateError &error) {
            // A part of the message is compared, so a signature refused at an earlier or later
            // step than intended fails the row.
            QVERIFY2(QString::fromUtf8(error.what()).contains(reason), error.what());
        }
    }
};

QTEST_GUILESS_MAIN(TestUpdateSignature)
#include "tst_update_signature.moc"
