#pragma once

// Signing as the minisign tool does, with libsodium, for tests that need published builds
// without the tool: a key pair and .minisig files in both of minisign's forms.
#include <QByteArray>

#include <sodium.h>

struct KeyPair
{
    QByteArray keyId = QByteArray(8, '\0');
    QByteArray publicKey = QByteArray(crypto_sign_PUBLICKEYBYTES, '\0');
    QByteArray secretKey = QByteArray(crypto_sign_SECRETKEYBYTES, '\0');

    KeyPair()
    {
        crypto_sign_keypair(reinterpret_cast<unsigned char *>(publicKey.data()),
                            reinterpret_cast<unsigned char *>(secretKey.data()));
        randombytes_buf(keyId.data(), size_t(keyId.size()));
    }
    QByteArray publicLine() const { return ("Ed" + keyId + publicKey).toBase64(); }
    QByteArray sign(const QByteArray &message) const
    {
        QByteArray signature(crypto_sign_BYTES, '\0');
        crypto_sign_detached(reinterpret_cast<unsigned char *>(signature.data()), nullptr,
                             reinterpret_cast<const unsigned char *>(message.constData()), quint64(message.size()),
                             reinterpret_cast<const unsigned char *>(secretKey.constData()));
        return signature;
    }
};

inline QByteArray blake2b512(const QByteArray &message)
{
    QByteArray hash(crypto_generichash_BYTES_MAX, '\0');
    crypto_generichash(reinterpret_cast<unsigned char *>(hash.data()), size_t(hash.size()),
                       reinterpret_cast<const unsigned char *>(message.constData()), quint64(message.size()), nullptr, 0);
    return hash;
}

// A .minisig file as minisign writes it.
inline QByteArray minisig(const KeyPair &key, const QByteArray &message, const QByteArray &algorithm,
                   const QByteArray &comment = "timestamp:1765000000\tfile:quillomat.json")
{
    const QByteArray fileSignature = key.sign(algorithm == "ED" ? blake2b512(message) : message);
    return "untrusted comment: signature from minisign secret key\n" + (algorithm + key.keyId + fileSignature).toBase64()
           + "\ntrusted comment: " + comment + "\n" + key.sign(fileSignature + comment).toBase64() + "\n";
}
