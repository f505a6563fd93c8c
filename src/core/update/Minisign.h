#pragma once

#include <QByteArray>
#include <QList>

#include <array>

// minisign's formats (https://jedisct1.github.io/minisign/), checked with libsodium:
//   public key: base64("Ed" | key id (8) | Ed25519 key (32)), the second line of a .pub file
//   signature:  "untrusted comment: ..." / base64(alg | key id | signature of the file (64))
//               / "trusted comment: TEXT" / base64(signature of signature|TEXT)
// alg "ED" signs the BLAKE2b-512 hash of the file (minisign's default), "Ed" the file itself.
struct MinisignPublicKey
{
    std::array<unsigned char, 8> keyId{};
    std::array<unsigned char, 32> key{};

    // The base64 line or a whole .pub file; throws UpdateError when it is not a key.
    static MinisignPublicKey parse(const QByteArray &text);
    QByteArray keyIdHex() const;
};

// Returns normally only when `signature` (a .minisig file) is a good signature of `message` by
// one of `trusted`, trusted comment included; otherwise throws UpdateError saying why.
void verifyMinisign(const QByteArray &message, const QByteArray &signature, const QList<MinisignPublicKey> &trusted);
