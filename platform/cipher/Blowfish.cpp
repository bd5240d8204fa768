/*
 * Enciphers text with Blowfish keyed from a SHA-256 digest of a pass phrase, pads it to whole
 * 8-byte blocks and carries the result as Base64; decryptString undoes each step and checks the
 * padding. setPassPhrase must succeed before either call gives a result.
 */
#include "platform/cipher/Blowfish.h"

#include <cstdint>
#include <vector>

#include <nettle/base64.h>
#include <nettle/sha2.h>

namespace platform {

bool Blowfish::setPassPhrase(std::string_view passPhrase) {
    sha256_ctx sha{};
    sha256_init(&sha);
    sha256_update(&sha, passPhrase.size(), reinterpret_cast<const uint8_t*>(passPhrase.data()));
    uint8_t digest[SHA256_DIGEST_SIZE];
    sha256_digest(&sha, sizeof digest, digest);
    // blowfish128_set_key reads the first 16 of the 32 digest bytes; a weak key leaves keyed_
    // false.
    keyed_ = blowfish128_set_key(&ctx_, digest) != 0;
    return keyed_;
}

std::string Blowfish::encryptString(std::string_view plain) const {
    if (!keyed_) return {};
    // Always 1 to 8 bytes, so the last byte always gives the pad count: 13 bytes get three 3s (16
    // in all), 16 bytes get a whole block of 8s (24).
    const size_t pad = BLOWFISH_BLOCK_SIZE - plain.size() % BLOWFISH_BLOCK_SIZE;
    std::vector<uint8_t> buf(plain.begin(), plain.end());
    buf.insert(buf.end(), pad, static_cast<uint8_t>(pad));
    // ECB: nettle enciphers a run of whole blocks one by one.
    blowfish_encrypt(&ctx_, buf.size(), buf.data(), buf.data());
    std::string out(BASE64_ENCODE_RAW_LENGTH(buf.size()), '\0');
    base64_encode_raw(reinterpret_cast<char*>(out.data()), buf.size(), buf.data());
    return out;
}

std::optional<std::string> Blowfish::decryptString(std::string_view text) const {
    if (!keyed_ || text.empty()) return std::nullopt;
    base64_decode_ctx b64{};
    base64_decode_init(&b64);
    std::vector<uint8_t> buf(BASE64_DECODE_LENGTH(text.size()));
    size_t len = buf.size();
    if (!base64_decode_update(&b64, &len, buf.data(), text.size(), text.data()) || !base64_decode_final(&b64))
        return std::nullopt;
    if (len == 0 || len % BLOWFISH_BLOCK_SIZE != 0) return std::nullopt;
    buf.resize(len);
    blowfish_decrypt(&ctx_, len, buf.data(), buf.data());
    const uint8_t pad = buf.back();
    // encryptString never writes a last byte of 0 or above 8, so such a byte means a wrong key or
    // damaged text.
    if (pad == 0 || pad > BLOWFISH_BLOCK_SIZE) return std::nullopt;
    for (size_t i = len - pad; i < len; ++i)
        if (buf[i] != pad) return std::nullopt;
    return std::string(buf.begin(), buf.end() - pad);
}

} // namespace platform
