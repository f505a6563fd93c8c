/*
 * Checks minisign signatures with libsodium and reads the public keys they are checked against.
 * Every base64 field goes through decodeExactly, so the code after it can cut key id, key and
 * signature out at fixed offsets. verifyMinisign uses the key id to pick one trusted key, and that
 * key must then verify both the signature of the file and the one over the trusted comment. Every
 * refusal leaves as an UpdateError.
 */
#include "update/Minisign.h"

#include "update/UpdateError.h"

#include <QList>

#include <sodium.h>

#include <algorithm>
#include <cstring>

namespace {

// Decoded, a public key is 2 + 8 + 32 = 42 bytes and a file signature 2 + 8 + 64 = 74.
constexpr int kAlgBytes = 2;
constexpr int kKeyIdBytes = 8;
// The space at the end belongs to the prefix: sizeof counts 18 with the closing NUL, so sizeof - 1
// = 17 characters are cut to leave the bare comment text.
constexpr char kTrustedPrefix[] = "trusted comment: ";

void ensureSodium()
{
    // sodium_init() returns 1 when the library is already running, so calling this before every
    // check is fine and only a negative result is a failure.
    if (sodium_init() < 0)
        throw UpdateError(QStringLiteral("libsodium could not start"));
}

// Strict base64: a signature that does not decode to exactly the expected length is refused.
QByteArray decodeExactly(const QByteArray &text, qsizetype bytes, const char *what)
{
    // Without the abort option Qt would skip characters outside the alphabet and decode the rest.
    // trimmed() takes off spaces and line ends around the text only.
    const auto decoded = QByteArray::fromBase64Encoding(text.trimmed(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.size() != bytes)
        throw UpdateError(QStringLiteral("broken signature: %1 is not valid base64 of %2 bytes")
                              .arg(QLatin1String(what))
                              .arg(bytes));
    return decoded.decoded;
}

// libsodium takes no length for the signature or the key and reads 64 and 32 bytes, so `signature`
// must come from decodeExactly or a cut of its result.
bool ed25519Valid(const QByteArray &signature, const QByteArray &message, const MinisignPublicKey &key)
{
    return crypto_sign_verify_detached(reinterpret_cast<const unsigned char *>(signature.constData()),
                                       reinterpret_cast<const unsigned char *>(message.constData()),
                                       quint64(message.size()), key.key.data())
           == 0;
}

QByteArray blake2b512(const QByteArray &message)
{
    // crypto_generichash is BLAKE2b; its longest output, 64 bytes, without a key, is the hash that
    // minisign signs.
    QByteArray hash(crypto_generichash_BYTES_MAX, Qt::Uninitialized);
    crypto_generichash(reinterpret_cast<unsigned char *>(hash.data()), size_t(hash.size()),
                       reinterpret_cast<const unsigned char *>(message.constData()), quint64(message.size()), nullptr,
                       0);
    return hash;
}

} // namespace

MinisignPublicKey MinisignPublicKey::parse(const QByteArray &text)
{
    // A whole .pub file has its comment first; the key is the last non-empty line.
    QList<QByteArray> lines = text.trimmed().split('\n');
    const QByteArray decoded = decodeExactly(lines.last(), kAlgBytes + kKeyIdBytes + crypto_sign_PUBLICKEYBYTES,
                                             "the public key");
    // Keys carry "Ed" whichever way the file was signed; "ED" occurs in signatures only.
    if (!decoded.startsWith("Ed"))
        throw UpdateError(QStringLiteral("not a minisign Ed25519 public key"));
    MinisignPublicKey key;
    std::memcpy(key.keyId.data(), decoded.constData() + kAlgBytes, kKeyIdBytes);
    std::memcpy(key.key.data(), decoded.constData() + kAlgBytes + kKeyIdBytes, key.key.size());
    return key;
}

QByteArray MinisignPublicKey::keyIdHex() const
{
    // minisign prints key ids as the little-endian number, most significant byte first.
    QByteArray reversed(reinterpret_cast<const char *>(keyId.data()), kKeyIdBytes);
    // Stored bytes 01 02 03 04 05 06 07 08 come out as 0807060504030201.
    std::reverse(reversed.begin(), reversed.end());
    return reversed.toHex().toUpper();
}

void verifyMinisign(const QByteArray &message, const QByteArray &signature, const QList<MinisignPublicKey> &trusted)
{
    ensureSodium();
    QList<QByteArray> lines = signature.split('\n');
    // Only line ends are cut: spaces may belong to the trusted comment.
    for (QByteArray &line : lines) {
        if (line.endsWith('\r'))
            line.chop(1);
    }
    // A file that ends in a line end splits into a fifth, empty piece, which has to go before the
    // lines are counted.
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    // The count is tested first, so the indexes here and below stay inside the list.
    if (lines.size() != 4 || !lines[0].startsWith("untrusted comment:") || !lines[2].startsWith(kTrustedPrefix))
        throw UpdateError(QStringLiteral("broken signature: not in minisign's four-line form"));

    const QByteArray main = decodeExactly(lines[1], kAlgBytes + kKeyIdBytes + crypto_sign_BYTES, "the signature");
    const QByteArray algorithm = main.left(kAlgBytes);
    if (algorithm != "ED" && algorithm != "Ed")
        throw UpdateError(QStringLiteral("broken signature: unknown algorithm \"%1\"").arg(QLatin1String(algorithm)));
    const QByteArray keyId = main.mid(kAlgBytes, kKeyIdBytes);
    const QByteArray fileSignature = main.mid(kAlgBytes + kKeyIdBytes);

    // The id only selects a key and proves nothing by itself. If two trusted keys share an id, the
    // first in the list is the one tried.
    const auto key = std::find_if(trusted.cbegin(), trusted.cend(), [&keyId](const MinisignPublicKey &k) {
        return std::memcmp(k.keyId.data(), keyId.constData(), kKeyIdBytes) == 0;
    });
    if (key == trusted.cend()) {
        // Filled with the id alone, to print it in the same form as minisign does.
        MinisignPublicKey unknown;
        std::memcpy(unknown.keyId.data(), keyId.constData(), kKeyIdBytes);
        throw UpdateError(QStringLiteral("signed with key %1, which this build does not trust")
                              .arg(QLatin1String(unknown.keyIdHex())));
    }
    // The algorithm decides what was signed: the 64-byte hash for "ED", the message itself for
    // "Ed".
    const QByteArray signedBytes = algorithm == "ED" ? blake2b512(message) : message;
    if (!ed25519Valid(fileSignature, signedBytes, *key))
        throw UpdateError(QStringLiteral("bad signature: the description does not match its signature"));

    // The trusted comment is bound to the file's signature by a second signature over both.
    const QByteArray comment = lines[2].mid(qsizetype(sizeof kTrustedPrefix - 1));
    // This signature covers the 64 raw bytes of the file signature followed by the comment text,
    // without algorithm, key id or prefix. A comment taken from another signature therefore fails
    // here.
    const QByteArray globalSignature = decodeExactly(lines[3], crypto_sign_BYTES, "the comment signature");
    if (!ed25519Valid(globalSignature, fileSignature + comment, *key))
        throw UpdateError(QStringLiteral("bad signature: the trusted comment does not match its signature"));
}
